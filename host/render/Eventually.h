#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Asks again every `interval` until `holds` answers true or `limit` has
// passed; answers whether it held.
inline bool Eventually (const std::function<bool()>& holds, std::chrono::milliseconds limit,
                        std::chrono::milliseconds interval = std::chrono::milliseconds (5))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (! holds())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (interval);
    }
    return true;
}
