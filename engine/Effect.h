#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fxports
{

// What an effect instance's random seed is derived from, together with the effect's name.
struct SeedKey
{
    std::string product;
    std::string purpose;
};

// A hosted effect port as the engine sees it. Everything but parameterName, parameterDisplay
// and reset is safe on the audio thread.
class Effect
{
public:
    virtual ~Effect() = default;

    virtual const char* name() const = 0;
    virtual std::uint64_t seed() const = 0;
    virtual void setSampleRate (double rate) = 0;
    virtual int numParameters() const = 0;
    virtual void setParameter (int index, float value) = 0;
    virtual float getParameter (int index) = 0;
    virtual std::string parameterName (int index) = 0;
    virtual std::string parameterDisplay (int index) = 0;
    virtual void process (float** inputs, float** outputs, int frames) = 0;
    virtual void process (double** inputs, double** outputs, int frames) = 0;
    virtual void reset() = 0;
};

std::unique_ptr<Effect> create (const std::string& name, const SeedKey& key);
std::uint64_t seedFor (std::string_view name, const SeedKey& key);
std::vector<std::string> available();

} // namespace quorvane::fxports
