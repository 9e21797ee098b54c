#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>

// A plain WAV file written byte by byte, so that a test can damage exactly the field it means to.
struct WavBytes
{
    static constexpr size_t formatSizeAt = 16; // the format chunk's size field
    static constexpr size_t dataSizeAt = 40;   // the data chunk's size field
    static constexpr size_t headerSize = 44;

    int format = 1; // 1 integer samples, 3 float
    int channels = 1;
    int bits = 16;
    juce::uint32 rate = 44100;

    // The header with its data chunk claiming `claimed` frames, then `held` frames of silence.
    juce::MemoryBlock make (juce::uint32 claimed, juce::uint32 held) const
    {
        const auto frameSize = (juce::uint32) (channels * bits / 8);
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt ((int) std::min<juce::uint64> (36 + (juce::uint64) claimed * frameSize, 0xffffffff));
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort ((short) format);
        out.writeShort ((short) channels);
        out.writeInt ((int) rate);
        out.writeInt ((int) (rate * frameSize));
        out.writeShort ((short) frameSize);
        out.writeShort ((short) bits);
        out.write ("data", 4);
        out.writeInt ((int) (claimed * frameSize));
        out.writeRepeatedByte (0, (size_t) held * frameSize);
        return out.getMemoryBlock();
    }

    // Overwrites the 32-bit little-endian field at `at`.
    static void put (juce::MemoryBlock& bytes, size_t at, juce::uint32 value)
    {
        const auto little = juce::ByteOrder::swapIfBigEndian (value);
        bytes.copyFrom (&little, (int) at, sizeof (little));
    }
};
