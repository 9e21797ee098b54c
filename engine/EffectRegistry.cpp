/*
 * A shared map takes effect names to factories, and each effect is built with a seed hashed from
 * the product, the purpose and its name, so equal keys give equal seeds. Lookup and listing first
 * make sure the built-ins are registered, then take the lock.
 */
#include "engine/EffectRegistry.h"

#include <map>
#include <mutex>

namespace quorvane::fxports
{

namespace
{
std::map<std::string, detail::Factory>& registry()
{
    static std::map<std::string, detail::Factory> all;
    return all;
}

std::mutex& registryLock()
{
    static std::mutex lock;
    return lock;
}

void ensureRegistered()
{
    static std::once_flag once;
    // This must run before the caller takes the registry lock: registerAll locks the same
    // non-recursive mutex and would deadlock.
    std::call_once (once, detail::registerAll);
}

void hash (std::uint64_t& h, std::string_view bytes) noexcept
{
    for (const char c : bytes)
    {
        // The cast keeps bytes above 0x7f from being sign-extended into the upper bits.
        h ^= static_cast<unsigned char> (c);
        h *= 0x100000001b3ull;
    }
}
} // namespace

namespace detail
{
bool registerEffect (const char* name, Factory factory)
{
    const std::lock_guard<std::mutex> guard (registryLock());
    registry()[std::string (name)] = std::move (factory);
    return true;
}

void registerAll()
{
    register_Drive();
    register_TapeSlap();
}
} // namespace detail

std::uint64_t seedFor (std::string_view name, const SeedKey& key)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    hash (h, key.product);
    // The zero byte keeps "ab" + "c" apart from "a" + "bc". The explicit length is needed because
    // a plain "\0" would make an empty view.
    hash (h, std::string_view ("\0", 1));
    hash (h, key.purpose);
    hash (h, std::string_view ("\0", 1));
    hash (h, name);
    return h;
}

std::unique_ptr<Effect> create (const std::string& name, const SeedKey& key)
{
    ensureRegistered();

    detail::Factory factory;
    {
        const std::lock_guard<std::mutex> guard (registryLock());
        const auto found = registry().find (name);
        if (found == registry().end())
            return nullptr;
        // Copying the factory lets it run after the lock is released, so it may use the registry
        // itself.
        factory = found->second;
    }

    return factory (seedFor (name, key));
}

std::vector<std::string> available()
{
    ensureRegistered();

    const std::lock_guard<std::mutex> guard (registryLock());
    std::vector<std::string> names;
    names.reserve (registry().size());
    for (const auto& entry : registry())
        names.push_back (entry.first);
    return names;
}

} // namespace quorvane::fxports
