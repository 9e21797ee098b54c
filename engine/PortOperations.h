/*
 * Gives a port its text, program name, chunk and capability answers, so that a concrete port is
 * left with its processing and parameters. The derived class passes itself as Port, which lets the
 * name getters read its constants at compile time. Text goes through writeText, so a caller's
 * buffer needs one byte more than the stated length.
 */
#pragma once

#include "engine/PortCommon.h"

namespace quorvane::fxports
{

// The operations both ports answer alike (names, program name, chunk, capabilities), with the
// two fields every port declares first. Port supplies kEffectName and kProductString.
template <typename Port>
class PortOperations : public PortEffect
{
public:
    explicit PortOperations (int parameterCount) : PortEffect (parameterCount)
    {
        canDos = detail::standardCanDos();
        // The name is private to this object and is not part of the chunk, so loading a chunk
        // leaves it as it is.
        detail::writeText (programName, "Default", detail::kProgramNameLength);
    }

    // name must have room for 65 bytes: 64 of text and the closing zero.
    bool getEffectName (char* name) override
    {
        detail::writeText (name, Port::kEffectName, detail::kEffectTextLength);
        return true;
    }

    int getPlugCategory() override { return 1; }

    bool getProductString (char* text) override
    {
        detail::writeText (text, Port::kProductString, detail::kEffectTextLength);
        return true;
    }

    bool getVendorString (char* text) override
    {
        detail::writeText (text, "fxports", detail::kEffectTextLength);
        return true;
    }

    int getVendorVersion() override { return 1000; }

    void getProgramName (char* name) override { detail::writeText (name, programName, detail::kProgramNameLength); }
    void setProgramName (char* name) override { detail::writeText (programName, name, detail::kProgramNameLength); }

    // The preset flag is ignored, so both kinds of request get the same parameter block, which the
    // caller must free.
    int getChunk (void** data, bool) override { return detail::writeChunk (*this, data); }

    int setChunk (void* data, int, bool) override
    {
        detail::readChunk (*this, data);
        return 0;
    }

    int canDo (char* text) override { return detail::canDoAnswer (canDos, text); }

private:
    char programName[detail::kProgramNameLength + 1] {};
    detail::CanDoSet canDos;
};

} // namespace quorvane::fxports
