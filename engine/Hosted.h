/*
 * A port class is adapted to the Effect interface and paired with its own random source.
 * Construction, parameter changes and processing make that source current for the length of the
 * call, so instances do not disturb each other's noise. Reset rebuilds the port from the original
 * seed and puts its rate and parameters back, so the same input then gives the same output again.
 */
#pragma once

#include "engine/Effect.h"
#include "engine/SeededRandom.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::fxports::detail
{

// An effect port behind the Effect interface, with its own seeded random source made
// current around every call that may draw from it.
template <typename Port>
class Hosted final : public Effect
{
public:
    explicit Hosted (std::uint64_t seed) : seedValue (seed), random (seed)
    {
        // The port is built in the body, not the initialiser list, because its constructor may
        // draw random numbers and needs the scope open first.
        RandomScope scope (random);
        effect.emplace (nullptr);
    }

    Hosted (const Hosted&) = delete;
    Hosted& operator= (const Hosted&) = delete;

    const char* name() const noexcept override { return Port::kEffectName; }
    std::uint64_t seed() const noexcept override { return seedValue; }
    void setSampleRate (double rate) noexcept override { effect->sampleRate = static_cast<float> (rate); }
    int numParameters() const noexcept override { return effect->numParams; }

    void setParameter (int index, float value) noexcept override
    {
        RandomScope scope (random);
        effect->setParameter (index, value);
    }

    float getParameter (int index) noexcept override { return effect->getParameter (index); }

    std::string parameterName (int index) override
    {
        // The zeroed buffer turns an index for which the port writes nothing into an empty string.
        char text[64] {};
        effect->getParameterName (index, text);
        return text;
    }

    std::string parameterDisplay (int index) override
    {
        char text[64] {};
        effect->getParameterDisplay (index, text);
        return text;
    }

    void process (float** inputs, float** outputs, int frames) noexcept override
    {
        RandomScope scope (random);
        effect->processReplacing (inputs, outputs, frames);
    }

    void process (double** inputs, double** outputs, int frames) noexcept override
    {
        RandomScope scope (random);
        effect->processDoubleReplacing (inputs, outputs, frames);
    }

    void reset() override
    {
        // The rate and the parameters live in the port, so they must be saved before it is
        // destroyed.
        const float rate = effect->sampleRate;
        std::vector<float> values (static_cast<std::size_t> (effect->numParams));
        for (int k = 0; k < effect->numParams; ++k)
            values[static_cast<std::size_t> (k)] = effect->getParameter (k);

        effect.reset();
        // Reseeding before the rebuild makes the new port draw the same numbers as the first one
        // did.
        random = Random (seedValue);
        {
            RandomScope scope (random);
            effect.emplace (nullptr);
        }
        effect->sampleRate = rate;

        // Going through this class's setParameter opens the random scope again for each value.
        for (int k = 0; k < static_cast<int> (values.size()); ++k)
            setParameter (k, values[static_cast<std::size_t> (k)]);
    }

private:
    std::uint64_t seedValue;
    Random random;
    std::optional<Port> effect;
};

} // namespace quorvane::fxports::detail
