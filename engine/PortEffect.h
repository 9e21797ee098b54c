#pragma once

namespace quorvane::fxports
{

// Opaque host handle of the plug-in-style port interface; the ports never use it.
struct PortHost;

using PortHostCallback = long (*) (PortHost*, int, int, long, void*, float);

// The virtual operations every effect port offers, in slot order.
class PortEffectBase
{
public:
    virtual ~PortEffectBase() = default;

    virtual void processReplacing (float** inputs, float** outputs, int frames) noexcept = 0;
    virtual void processDoubleReplacing (double** inputs, double** outputs, int frames) noexcept = 0;
    virtual void setParameter (int index, float value) noexcept = 0;
    virtual float getParameter (int index) noexcept = 0;
    virtual void getParameterName (int index, char* text) = 0;
    virtual void getParameterDisplay (int index, char* text) = 0;
    virtual void getParameterLabel (int index, char* text) = 0;
    virtual bool getEffectName (char* name) = 0;
    virtual int getPlugCategory() = 0;
    virtual bool getProductString (char* text) = 0;
    virtual bool getVendorString (char* text) = 0;
    virtual int getVendorVersion() = 0;
    virtual void getProgramName (char* name) = 0;
    virtual void setProgramName (char* name) = 0;
    virtual int getChunk (void** data, bool preset) = 0;
    virtual int setChunk (void* data, int size, bool preset) = 0;
    virtual int canDo (char* text) = 0;
};

// The fields every port shares: the rate its processing runs at and its parameter count.
class PortEffect : public PortEffectBase
{
public:
    explicit PortEffect (int parameterCount) noexcept : numParams (parameterCount) {}

    float sampleRate = 44100.0f;
    int numParams;
};

} // namespace quorvane::fxports
