/*
 * Times how long stopping an update worker takes while its first HTTP query hangs. A loopback
 * listener accepts the worker's connection, reads until the request's form has arrived, and then
 * stays silent. Only the Stop call is timed, by hand. The held connections are closed after each
 * measurement, so every one of the 50 iterations starts with none open.
 */
#include "update/UpdateService.h"
#include "update/UpdateWorker.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback service that takes connections and reads the requests but
// never answers.
class StalledService {
public:
    StalledService()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener_, 16);
        // The address was zero-initialised, so binding port 0 lets the kernel pick a free loopback
        // port; getsockname reads back the one chosen, which Base puts into the URL.
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~StalledService() { close(listener_); }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

    // Waits until a request has arrived in full (its head and its form), so
    // the worker waits for the answer; closes it afterwards.
    bool TakeRequest()
    {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return false;
        std::string received;
        char buffer[4096];
        // Reads until the form's version= field is seen, so the request is complete before timing
        // begins; each wait for more bytes gives up after 10 s, and a closed or failed read also
        // ends the loop.
        while (received.find("version=") == std::string::npos) {
            pollfd ready{connection, POLLIN, 0};
            if (poll(&ready, 1, 10000) <= 0)
                break;
            const ssize_t count = read(connection, buffer, sizeof(buffer));
            if (count <= 0)
                break;
            received.append(buffer, static_cast<size_t>(count));
        }
        // The connection is kept open even when the request was incomplete, so the worker goes on
        // waiting for an answer until CloseConnections.
        connections_.push_back(connection);
        return received.find("version=") != std::string::npos;
    }
    void CloseConnections()
    {
        for (int connection : connections_)
            close(connection);
        connections_.clear();
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> connections_;
};

// From the settings window's close to the worker's end, while the worker
// waits for the answer to its first query.
void StopWhileAQueryStalls(benchmark::State& state)
{
    StalledService server;
    const std::vector<UpdateEntry> entries = {{kUpdateCatalogue[0], 0x104}, {kUpdateCatalogue[3], 2302}};
    for (auto _ : state) {
        auto service = std::make_shared<HttpUpdateService>(server.Base());
        UpdateWorker worker(service, {});
        worker.Start(entries);
        // Stop is measured only once the server holds the whole request, so the worker is blocked
        // waiting for the reply.
        if (!server.TakeRequest()) {
            state.SkipWithError("the request did not arrive");
            break;
        }
        const auto begin = std::chrono::steady_clock::now();
        const WorkerThread::StopResult result = worker.Stop();
        const auto end = std::chrono::steady_clock::now();
        if (result != WorkerThread::StopResult::Ended) {
            state.SkipWithError("the worker did not end");
            break;
        }
        // With manual time, only the Stop call counts; starting the worker and taking the request
        // are left out.
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // Closed only after the worker has ended, so the stalled answer lasts for the whole
        // measurement.
        server.CloseConnections();
    }
}
BENCHMARK(StopWhileAQueryStalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
