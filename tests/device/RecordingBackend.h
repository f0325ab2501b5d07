/*
 * Wraps another HidBackend and records how the transport uses it. Every Enumerate call is counted,
 * and every Open is logged with its path and mode before being forwarded. Install builds a
 * recorder and returns an Installed handle, which registers the recorder in HidBackendRegistry
 * under a prefix and unregisters it when the handle is destroyed. Tests read Listings() and
 * Opened() afterwards. The counter is atomic and the open log is guarded by a mutex, so calls may
 * come from other threads.
 */
#pragma once

#include "device/hid/HidBackend.h"
#include "device/hid/HidBackendRegistry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Stands in front of another backend under its prefix and writes down what
// the transport asks of it: how often it was listed and which paths were
// opened (and how). Install() registers it for the life of the handle.
class RecordingBackend : public HidBackend {
public:
    struct OpenRecord {
        std::string path;
        HidOpenMode mode;
    };

    class Installed {
    public:
        Installed(std::string prefix, std::shared_ptr<RecordingBackend> backend)
            : prefix_(std::move(prefix)), backend_(std::move(backend))
        {
            HidBackendRegistry::RegisterBackend(prefix_, backend_);
        }
        // Unregistering passes the recorder's own pointer so the registry can match this exact
        // backend under the prefix.
        ~Installed() { HidBackendRegistry::UnregisterBackend(prefix_, backend_.get()); }
        // A copy would unregister the same backend twice when both handles were destroyed.
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        // Lets a test write handle->Listings() straight through the handle.
        RecordingBackend* operator->() const { return backend_.get(); }

    private:
        std::string prefix_;
        std::shared_ptr<RecordingBackend> backend_;
    };

    RecordingBackend(std::shared_ptr<HidBackend> inner, bool failListing = false)
        : inner_(std::move(inner)), failListing_(failListing)
    {
    }

    static std::unique_ptr<Installed> Install(std::string prefix, std::shared_ptr<HidBackend> inner,
                                              bool failListing = false)
    {
        return std::make_unique<Installed>(std::move(prefix),
                                           std::make_shared<RecordingBackend>(std::move(inner), failListing));
    }

    bool Enumerate(std::vector<HidInterfaceInfo>& interfaces) override
    {
        // The count is taken before the failure check, so refused listings are counted too.
        ++listings_;
        if (failListing_)
            return false;
        // With no inner backend, listing succeeds and adds nothing.
        return !inner_ || inner_->Enumerate(interfaces);
    }
    std::shared_ptr<HidConnection> Open(const std::string& path, const HidOpenMode& mode) override
    {
        {
            std::lock_guard guard(lock_);
            // The path is logged before forwarding, so an open that fails still shows up. The lock
            // is released before the inner Open runs.
            opened_.push_back({path, mode});
        }
        // Without an inner backend every open fails with nullptr.
        return inner_ ? inner_->Open(path, mode) : nullptr;
    }

    int Listings() const { return listings_; }
    std::vector<OpenRecord> Opened() const
    {
        std::lock_guard guard(lock_);
        // Returns a copy, so the caller can inspect it without holding the lock.
        return opened_;
    }

private:
    std::shared_ptr<HidBackend> inner_;
    bool failListing_;
    std::atomic<int> listings_{0};
    mutable std::mutex lock_;
    std::vector<OpenRecord> opened_;
};
