#pragma once

#include "base/JsonFile.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempFolder.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <json/value.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace updatetest {

inline std::string SourcePath(const std::string& relative)
{
    return std::string(VELTRANE_SOURCE_DIR) + "/" + relative;
}

inline std::string CertPath(const std::string& name)
{
    return SourcePath("tests/update/certs/" + name);
}

// The stand-in update service (tests/update/update_server.py) on 127.0.0.1,
// over https with a certificate of the committed test CA, or with another of
// the committed certificates, or over plain http (empty certificate name).
// Its scenario and log live in a folder of its own.
class UpdateServer {
public:
    explicit UpdateServer(const std::string& certificate = "server")
    {
        SetScenario(Json::Value(Json::objectValue));
        std::vector<std::string> args{"python3",          SourcePath("tests/update/update_server.py"),
                                      "--scenario",       folder_ / "scenario.json",
                                      "--log",            folder_ / "log.jsonl"};
        if (!certificate.empty()) {
            args.insert(args.end(), {"--cert", CertPath(certificate + ".pem"), "--key", CertPath(certificate + ".key")});
            scheme_ = "https";
        }
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int failed = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (failed != 0) {
            close(pipeFds[0]);
            throw std::runtime_error("cannot start python3");
        }
        std::string line;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(pipeFds[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0)
            throw std::runtime_error("the update server gave no port");
    }
    ~UpdateServer()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    int Port() const { return port_; }
    std::string Origin() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    // The base address of the service, as the program is given it.
    std::string Base() const { return Origin() + "/api/"; }

    // What the server answers from now on (read again for every request).
    void SetScenario(const Json::Value& scenario) { WriteJsonFile(scenario, folder_ / "scenario.json"); }

    // The requests so far: method, target, proxied, headers, body.
    std::vector<Json::Value> Requests() const
    {
        std::vector<Json::Value> requests;
        std::ifstream log(folder_ / "log.jsonl");
        for (std::string line; std::getline(log, line);)
            if (!line.empty())
                requests.push_back(ParseJsonText(line));
        return requests;
    }

private:
    TempFolder folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string scheme_ = "http";
};

// A scenario answering the query of `appKey` with `body` (an object or a text).
inline Json::Value AnswerScenario(const std::string& appKey, const Json::Value& body, int status = 200)
{
    Json::Value scenario(Json::objectValue);
    scenario["queries"][appKey]["status"] = status;
    scenario["queries"][appKey]["body"] = body;
    return scenario;
}

} // namespace updatetest
