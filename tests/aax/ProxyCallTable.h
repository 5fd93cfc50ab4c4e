#pragma once

#include "AAX_Result.h"
#include "HostObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One operation of a proxy: what the host records when it receives it, the
// host interface version it needs, and what the proxy answers without it.
template <class Proxy>
struct ProxyCall
{
    std::string hostRecord;
    int version;
    AAX_Result missingResult;
    std::function<AAX_Result (Proxy&)> call;
    AAX_Result hostResult = resultSuccess;
};

// Makes every call on a proxy over a host offering `hostVersion` versions
// (0: no host interface at all): a call whose version the host offers reaches
// it with its arguments untouched and answers what the host answered;
// any other answers its fixed result and never reaches the host.
template <class Proxy>
void ExpectCallsAtHostVersion (Proxy& proxy, HostObjectBase* host, int hostVersion,
                               const std::vector<ProxyCall<Proxy>>& calls)
{
    for (const auto& c : calls)
    {
        if (host != nullptr)
            host->Calls().Clear();

        const auto result = c.call (proxy);
        const bool offered = c.version <= hostVersion;

        EXPECT_EQ (result, offered ? c.hostResult : c.missingResult)
            << c.hostRecord << " over a host of version " << hostVersion;

        if (host != nullptr)
        {
            const auto received = host->Calls().Entries();
            EXPECT_EQ (received, offered ? std::vector<std::string> { c.hostRecord } : std::vector<std::string> {})
                << "host of version " << hostVersion;
        }
    }
}
