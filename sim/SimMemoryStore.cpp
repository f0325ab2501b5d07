/*
 * Runs one saver thread per store that turns change notifications from kept device memories into
 * JSON file writes. Each memory's listener marks its entry dirty and bumps a counter under
 * Shared::lock. Run waits for changes, lets a burst settle, then calls WriteDirty, which copies
 * and clears the dirty entries under the lock and writes them outside it. The writing mutex keeps
 * Flush and the saver from writing at the same time. The thread owns Shared through a shared_ptr
 * and listeners hold it weakly, so a listener that fires after the store is gone does nothing.
 */
#include "sim/SimMemoryStore.h"

#include "base/JsonFile.h"
#include "base/Trace.h"
#include "sim/SimMemoryDocument.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

struct SimMemoryStore::Shared {
    struct Kept {
        std::string product;
        std::string path;
        std::shared_ptr<SimDeviceMemory> memory;
        bool dirty = false;
    };

    std::mutex lock;
    std::condition_variable wake;
    std::vector<Kept> kept;
    uint64_t changes = 0;
    bool stop = false;
    // One writer at a time: the saver thread or a Flush from another one.
    std::mutex writing;
    std::thread saver;

    // The index is a position in kept; entries are only appended, never removed, so it stays
    // valid.
    void Changed(size_t index)
    {
        {
            std::lock_guard guard(lock);
            kept[index].dirty = true;
            ++changes;
        }
        wake.notify_all();
    }

    void WriteDirty()
    {
        std::lock_guard writer(writing);
        std::vector<Kept> due;
        {
            std::lock_guard guard(lock);
            for (Kept& entry : kept)
                if (entry.dirty) {
                    entry.dirty = false;
                    // Copied so that the disk write runs without the lock; a change during the
                    // write marks the entry dirty again for the next round.
                    due.push_back(entry);
                }
        }
        for (const Kept& entry : due) {
            std::error_code ignored;
            // Errors are ignored here because a failed write is traced below.
            std::filesystem::create_directories(std::filesystem::path(entry.path).parent_path(), ignored);
            // Writes what the memory holds now, which includes changes made after it was marked.
            if (!WriteJsonFile(SimMemoryDocument::ToJson(*entry.memory, entry.product), entry.path))
                Trace("demo memory: %s cannot be written", entry.path.c_str());
        }
    }

    void Run()
    {
        std::unique_lock guard(lock);
        while (!stop) {
            wake.wait(guard, [&] { return stop || changes > 0; });
            const auto latest = std::chrono::steady_clock::now() + kLatest;
            // Waits for the burst to settle.
            while (!stop && std::chrono::steady_clock::now() < latest) {
                const uint64_t seen = changes;
                if (!wake.wait_for(guard, kSettle, [&] { return stop || changes != seen; }))
                    break;
            }
            // Reset before writing, so changes made during the write start the next round.
            changes = 0;
            guard.unlock();
            WriteDirty();
            guard.lock();
        }
        guard.unlock();
        // After stop, anything still dirty is written once more before the thread ends.
        WriteDirty();
    }
};

SimMemoryStore::SimMemoryStore(std::string folder) : folder_(std::move(folder)), shared_(std::make_shared<Shared>())
{
    shared_->saver = std::thread([shared = shared_] { shared->Run(); });
}

SimMemoryStore::~SimMemoryStore()
{
    {
        std::lock_guard guard(shared_->lock);
        shared_->stop = true;
        // Clears each memory's change listener under the lock, before the thread is joined.
        for (Shared::Kept& entry : shared_->kept)
            entry.memory->SetChangeListener(nullptr);
    }
    shared_->wake.notify_all();
    // Returns after Run has seen stop and made its final write.
    shared_->saver.join();
}

std::string SimMemoryStore::DocumentPath(const std::string& product) const
{
    std::string path = folder_;
    // An empty folder gives a relative path such as "mouse.json".
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + product + ".json";
}

void SimMemoryStore::Keep(const std::string& product, std::shared_ptr<SimDeviceMemory> memory)
{
    const std::string path = DocumentPath(product);
    std::error_code error;
    // An error while checking counts the same as no document, and the factory memory stays.
    if (std::filesystem::exists(path, error)) {
        std::string why = "it is no readable JSON document";
        const Json::Value document = ReadJsonFile(path);
        // A file that does not read as JSON keeps the default reason.
        if (document.isNull() || !SimMemoryDocument::Load(document, product, *memory, why)) {
            const std::string aside = path + ".bak";
            // Moving the file aside keeps it, and the next write starts a new document.
            const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
            Trace("demo memory: %s does not fit the %s (%s); %s, the factory memory is used", path.c_str(),
                  product.c_str(), why.c_str(), moved ? ("set aside as " + aside).c_str() : "it cannot be set aside");
        }
    }
    size_t index = 0;
    {
        std::lock_guard guard(shared_->lock);
        index = shared_->kept.size();
        // Starts clean, so a loaded document is not written back until the memory changes.
        shared_->kept.push_back({product, path, memory, false});
    }
    std::weak_ptr<Shared> weak = shared_;
    // Registered only after the entry exists, so the index it captures is already valid.
    memory->SetChangeListener([weak, index] {
        if (auto shared = weak.lock())
            shared->Changed(index);
    });
}

void SimMemoryStore::Flush()
{
    shared_->WriteDirty();
}
