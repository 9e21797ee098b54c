#pragma once

#include "engine/SeededRandom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace porttest
{

// Builds a port with noise seeds drawn from Random(seed), so that twins match bit for bit.
template <typename Make>
auto makeSeeded (Make make, std::uint64_t seed = 1)
{
    quorvane::fxports::detail::Random source (seed);
    quorvane::fxports::detail::RandomScope scope (source);
    return make();
}

// Two channels of audio a port processes in place.
template <typename Sample>
struct Stereo
{
    Stereo (std::vector<Sample> l, std::vector<Sample> r) : left (std::move (l)), right (std::move (r)) {}
    explicit Stereo (std::size_t frames, Sample value = 0) : left (frames, value), right (frames, value) {}

    Sample** channels()
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }

    int frames() const { return static_cast<int> (left.size()); }

    std::vector<Sample> left;
    std::vector<Sample> right;
    Sample* pointers[2] {};
};

template <typename Port>
void process (Port& port, Stereo<double>& block)
{
    port.processDoubleReplacing (block.channels(), block.channels(), block.frames());
}

template <typename Port>
void process (Port& port, Stereo<float>& block)
{
    port.processReplacing (block.channels(), block.channels(), block.frames());
}

} // namespace porttest
