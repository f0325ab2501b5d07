#pragma once

#include "update/HttpClient.h"
#include "update/UpdateQuery.h"

#include <string>

// The update service as the update worker sees it; the tests of the update
// list put a fake in its place.
class UpdateService {
public:
    virtual ~UpdateService() = default;
    // One catalogue row's exchange (QueryUpdate). Runs on the worker thread.
    virtual QueryResult Query(const std::string& appKey, int32_t localVersion, bool isDevice) = 0;
    // From any thread: ends a query in progress and makes every later one
    // return at once without reaching the service.
    virtual void Cancel() = 0;
    // The address downloads named relative to it start from ("" when none).
    virtual std::string BaseUrl() const = 0;
};

// The service at a base address, over HTTP.
class HttpUpdateService : public UpdateService {
public:
    HttpUpdateService(std::string baseUrl, HttpClient::Options options = HttpClient::Options::FromEnvironment())
        : baseUrl_(std::move(baseUrl)), client_(std::move(options))
    {
    }

    QueryResult Query(const std::string& appKey, int32_t localVersion, bool isDevice) override
    {
        return QueryUpdate(client_, baseUrl_, appKey, localVersion, isDevice);
    }
    void Cancel() override { client_.Cancel(); }
    std::string BaseUrl() const override { return baseUrl_; }

private:
    const std::string baseUrl_;
    HttpClient client_;
};
