#pragma once

#include "update/UpdateService.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace updatetest {

// The update service in memory: answers by application key from a table
// (a key without a row is not reached), writes down what it was asked, and
// can hold a key's query until it is cancelled.
class FakeUpdateService : public UpdateService {
public:
    struct Asked {
        std::string appKey;
        int32_t version;
        bool isDevice;
        bool operator==(const Asked&) const = default;
    };

    // The answer text the service gives `appKey`.
    void Answer(const std::string& appKey, const std::string& text)
    {
        std::lock_guard guard(lock_);
        answers_[appKey] = text;
    }
    // Queries of `appKey` wait until Cancel.
    void Hold(const std::string& appKey)
    {
        std::lock_guard guard(lock_);
        held_ = appKey;
    }
    void SetBaseUrl(std::string base) { base_ = std::move(base); }

    QueryResult Query(const std::string& appKey, int32_t localVersion, bool isDevice) override
    {
        std::unique_lock guard(lock_);
        asked_.push_back({appKey, localVersion, isDevice});
        changed_.notify_all();
        if (appKey == held_)
            changed_.wait(guard, [&] { return cancelled_; });
        QueryResult result;
        const auto answer = answers_.find(appKey);
        if (cancelled_ || answer == answers_.end())
            return result;
        result.reached = true;
        ReadUpdateAnswer(answer->second, localVersion, isDevice, result.info);
        return result;
    }
    void Cancel() override
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        changed_.notify_all();
    }
    std::string BaseUrl() const override { return base_; }

    std::vector<Asked> AskedSoFar() const
    {
        std::lock_guard guard(lock_);
        return asked_;
    }
    // Waits (real time) until `count` queries have started.
    bool WaitForQueries(size_t count)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(10), [&] { return asked_.size() >= count; });
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::string, std::string> answers_;
    std::vector<Asked> asked_;
    std::string held_;
    bool cancelled_ = false;
    std::string base_;
};

} // namespace updatetest
