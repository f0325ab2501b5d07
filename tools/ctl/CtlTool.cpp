/*
 * Parses a shell command line into a Request, then a Client turns it into one blocking method call
 * on the session bus and prints the answer as text or as one JSON document. RunCtl does the
 * parsing and every check that needs no bus. Client::Run picks the method by command name and
 * operand count, and each handler sends through Call, which turns a bus error into one line on
 * stderr. All calls share one named connection that RunCtl closes after the client returns. The
 * outcome is the exit code 0, 1 or 2.
 */
#include "tools/ctl/CtlTool.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <charconv>
#include <json/json.h>
#include <optional>
#include <sstream>

namespace {

// The bus name, object path and interface that every call made in Call addresses.
constexpr const char* kService = "com.veltrane.Software";
constexpr const char* kPath = "/com/veltrane/Software";
constexpr const char* kInterface = "com.veltrane.Software.Devices";
// A call waits while the window runs a page operation (a download, a
// dialog); far longer than any download takes.
constexpr int kCallTimeoutMs = 120000;

// The tool's own connection, closed before it exits: the shared session
// connection's thread could still be taking the bus's greeting while the
// process ends, and say so on stderr.
constexpr const char* kConnectionName = "veltrane-ctl";

// Exit statuses: 0 when the call succeeded, 1 when Call failed or the answer was not of the
// expected shape, 2 when the command line matches no command.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// One device as ListDevices returns it: a bus struct of four strings, in the order the two
// streaming operators below read and write them.
struct Row {
    QString id, kind, route, state;
};

} // namespace

// Placed at global scope, where Qt requires the macro, so QVariant and QDBusArgument can carry
// Row; Devices registers it with the bus type system before its call.
Q_DECLARE_METATYPE(Row)

namespace {

// Writes the four strings as one structure; the order must match operator>> and the service's
// struct, or fields land in the wrong members.
QDBusArgument& operator<<(QDBusArgument& argument, const Row& row)
{
    argument.beginStructure();
    argument << row.id << row.kind << row.route << row.state;
    argument.endStructure();
    return argument;
}

// Reads one structure back in id, kind, route, state order; streaming the reply's array into a
// QList<Row> calls it once per element.
const QDBusArgument& operator>>(const QDBusArgument& argument, Row& row)
{
    argument.beginStructure();
    argument >> row.id >> row.kind >> row.route >> row.state;
    argument.endStructure();
    return argument;
}

// Parses the whole text as a decimal int: "42" gives 42 and "-3" gives -3, while "42x", "+5", "
// 5", an empty string or a value beyond int's range give nothing, because from_chars stops early
// or reports an error.
std::optional<int> Number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// QString to a UTF-8 std::string, for printf and JsonCpp.
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Prints the value with two-space indentation and a final newline, so --json output is one
// document per run.
void PrintJson(std::FILE* out, const Json::Value& value)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    std::fprintf(out, "%s\n", Json::writeString(writer, value).c_str());
}

// The parsed command line.
struct Request {
    // The first word that is not an option; every later non-option word goes to operands, in
    // order.
    std::string command;
    std::vector<std::string> operands;
    // Set by --json anywhere on the line; it applies to every command.
    bool json = false;
    // light's --brightness and --speed as typed.
    std::optional<std::string> brightness;
    std::optional<std::string> speed;
};

// Sends one request to the running service and prints its answer; out_ and err_ are streams the
// caller keeps open, and nothing here closes them.
class Client {
public:
    Client(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

    int Run(const Request& request);

private:
    // The answer, or nothing after the reason went to stderr.
    std::optional<QDBusMessage> Call(const char* method, const QList<QVariant>& args);
    // Each handler returns kDone after printing, or kRefused when Call failed or the answer's
    // argument count is not what the method returns.
    int Devices(bool json);
    int Profiles(const std::string& device, bool json);
    int Settings(const std::string& device, bool json);
    // A change with no answer of its own.
    int Change(const char* method, const QList<QVariant>& args, bool json);

    std::FILE* out_;
    std::FILE* err_;
};

std::optional<QDBusMessage> Client::Call(const char* method, const QList<QVariant>& args)
{
    // Qt hands back the existing connection for a name already connected, so calls in one run
    // share it until RunCtl disconnects it.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    if (!bus.isConnected()) {
        std::fprintf(err_, "veltrane-ctl: no session bus: %s\n", qPrintable(bus.lastError().message()));
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // Only a program that runs answers; nothing is started for the call.
    call.setAutoStartService(false);
    call.setArguments(args);
    // Blocks without running an event loop, for at most kCallTimeoutMs; a timeout comes back as an
    // error message and takes the last branch below.
    const QDBusMessage answer = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (answer.type() != QDBusMessage::ErrorMessage)
        return answer;
    // A bus name with no owner means the service is not running; the service's own error names
    // carry a message printed as it is; anything else is reported with the bus's message.
    const QString name = answer.errorName();
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
        std::fprintf(err_, "veltrane-ctl: Veltrane Software is not running\n");
    else if (name.startsWith("com.veltrane.Software.Error."))
        std::fprintf(err_, "veltrane-ctl: %s\n", qPrintable(answer.errorMessage()));
    else
        std::fprintf(err_, "veltrane-ctl: the program did not answer: %s\n", qPrintable(answer.errorMessage()));
    return std::nullopt;
}

int Client::Devices(bool json)
{
    // Both types must be registered before the reply is read, or the array of structs cannot be
    // streamed into QList<Row>.
    qDBusRegisterMetaType<Row>();
    qDBusRegisterMetaType<QList<Row>>();
    const auto answer = Call("ListDevices", {});
    if (!answer || answer->arguments().size() != 1)
        return kRefused;
    QList<Row> rows;
    // The single argument arrives as a QDBusArgument holding the array; streaming it fills rows in
    // the service's order.
    answer->arguments()[0].value<QDBusArgument>() >> rows;
    Json::Value list(Json::arrayValue);
    for (const Row& row : rows) {
        // Text mode prints one tab-separated line per device as it goes, while JSON mode collects
        // objects and prints the array once after the loop, so an empty list prints [] in JSON and
        // nothing in text.
        if (!json) {
            std::fprintf(out_, "%s\t%s\t%s\t%s\n", Utf8(row.id).c_str(), Utf8(row.kind).c_str(),
                         Utf8(row.route).c_str(), Utf8(row.state).c_str());
            continue;
        }
        Json::Value each(Json::objectValue);
        each["id"] = Utf8(row.id);
        each["kind"] = Utf8(row.kind);
        each["route"] = Utf8(row.route);
        each["state"] = Utf8(row.state);
        list.append(each);
    }
    if (json)
        PrintJson(out_, list);
    return kDone;
}

int Client::Profiles(const std::string& device, bool json)
{
    // ListProfiles answers with two arguments: the profile names and the index of the selected
    // one.
    const auto answer = Call("ListProfiles", {QString::fromStdString(device)});
    if (!answer || answer->arguments().size() != 2)
        return kRefused;
    const QStringList names = answer->arguments()[0].toStringList();
    // An index outside the list, such as -1, marks no name: the text form shows no asterisk and
    // JSON keeps selected as null.
    const int selected = answer->arguments()[1].toInt();
    Json::Value document(Json::objectValue);
    document["profiles"] = Json::Value(Json::arrayValue);
    document["selected"] = Json::Value();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (json) {
            document["profiles"].append(Utf8(names[i]));
            if (i == selected)
                document["selected"] = Utf8(names[i]);
        } else {
            // Example: names work and game with selected 1 print "  work" and "* game".
            std::fprintf(out_, "%s %s\n", i == selected ? "*" : " ", Utf8(names[i]).c_str());
        }
    }
    if (json)
        PrintJson(out_, document);
    return kDone;
}

int Client::Settings(const std::string& device, bool json)
{
    const auto answer = Call("GetSettings", {QString::fromStdString(device)});
    if (!answer || answer->arguments().size() != 1)
        return kRefused;
    // GetSettings returns one string holding a JSON object; it is parsed here, and a parse failure
    // or a value that is not an object is refused with exit 1.
    const std::string text = Utf8(answer->arguments()[0].toString());
    Json::Value settings;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream stream(text);
    if (!Json::parseFromStream(reader, stream, &settings, &errors) || !settings.isObject()) {
        std::fprintf(err_, "veltrane-ctl: the program's answer is not a JSON object\n");
        return kRefused;
    }
    // --json prints the object unchanged; the text form prints only the members it knows, and
    // JsonCpp reads a missing string member as an empty string and a missing number as 0.
    if (json) {
        PrintJson(out_, settings);
        return kDone;
    }
    std::fprintf(out_, "device: %s (%s, %s, %s)\n", settings["device"].asString().c_str(),
                 settings["kind"].asString().c_str(), settings["route"].asString().c_str(),
                 settings["state"].asString().c_str());
    // The profile, report rate and lighting lines appear only when the service sends that member.
    if (settings.isMember("profile"))
        std::fprintf(out_, "profile: %s\n", settings["profile"].asString().c_str());
    if (settings["dpi_stages"].isArray()) {
        std::string stages;
        // Stages are joined with spaces; the current one gets a leading * and a disabled one a
        // trailing (off): 800 current, 1600 disabled and 3200 print as "*800 1600(off) 3200".
        for (const Json::Value& stage : settings["dpi_stages"]) {
            stages += stages.empty() ? "" : " ";
            stages += stage["current"].asBool() ? "*" : "";
            stages += std::to_string(stage["dpi"].asInt());
            stages += stage["enabled"].asBool() ? "" : "(off)";
        }
        std::fprintf(out_, "dpi stages: %s\n", stages.c_str());
    }
    if (settings.isMember("report_rate"))
        std::fprintf(out_, "report rate: %d Hz\n", settings["report_rate"].asInt());
    const Json::Value& light = settings["lighting"];
    if (light.isObject()) {
        std::fprintf(out_, "lighting: mode %s, colour %s, brightness %d, speed %d\n",
                     light["mode"].asString().c_str(), light["colour"].asString().c_str(), light["brightness"].asInt(),
                     light["speed"].asInt());
        std::string modes;
        // light is a const reference, so a missing modes member reads as null and the loop adds
        // nothing, printing an empty list.
        for (const Json::Value& mode : light["modes"])
            modes += (modes.empty() ? "" : " ") + mode.asString();
        std::fprintf(out_, "light modes: %s\n", modes.c_str());
    }
    return kDone;
}

int Client::Change(const char* method, const QList<QVariant>& args, bool json)
{
    // When Call fails it has already written the reason to stderr; on success the text form prints
    // nothing and JSON prints {"done": true}.
    if (!Call(method, args))
        return kRefused;
    if (json) {
        Json::Value done(Json::objectValue);
        done["done"] = true;
        PrintJson(out_, done);
    }
    return kDone;
}

// Each command is matched together with its operand count; a known command with the wrong count,
// or a value that does not parse, falls through every branch to the usage text and exit 2.
int Client::Run(const Request& request)
{
    const auto& operands = request.operands;
    // The device id is the first operand of every command that has one; devices leaves it empty.
    const QString device = operands.empty() ? QString() : QString::fromStdString(operands[0]);
    if (request.command == "devices" && operands.empty())
        return Devices(request.json);
    if (request.command == "profiles" && operands.size() == 1)
        return Profiles(operands[0], request.json);
    if (request.command == "profile" && operands.size() == 2)
        return Change("SelectProfile", {device, QString::fromStdString(operands[1])}, request.json);
    if (request.command == "settings" && operands.size() == 1)
        return Settings(operands[0], request.json);
    if (request.command == "dpi" && operands.size() == 3) {
        // Stage and DPI must both be plain decimal ints; no range is checked here, so an
        // out-of-range value reaches the service.
        const auto stage = Number(operands[1]);
        const auto dpi = Number(operands[2]);
        if (stage && dpi)
            return Change("SetDpiStage", {device, *stage, *dpi}, request.json);
    }
    if (request.command == "rate" && operands.size() == 2) {
        if (const auto hz = Number(operands[1]))
            return Change("SetReportRate", {device, *hz}, request.json);
    }
    if (request.command == "light" && (operands.size() == 2 || operands.size() == 3)) {
        // -1 and an empty colour keep what the device has.
        const auto brightness = request.brightness ? Number(*request.brightness) : -1;
        const auto speed = request.speed ? Number(*request.speed) : -1;
        // With only a mode given, an empty colour is sent.
        const QString colour = operands.size() == 3 ? QString::fromStdString(operands[2]) : QString();
        if (brightness && speed)
            return Change("SetLighting", {device, QString::fromStdString(operands[1]), colour, *brightness, *speed},
                          request.json);
    }
    std::fprintf(err_, "%s", CtlUsage());
    return kUsage;
}

} // namespace

// Shared by --help, which prints it on stdout, and by every usage error, which prints it on
// stderr.
const char* CtlUsage()
{
    return "usage: veltrane-ctl [--json] COMMAND\n"
           "\n"
           "  devices                 the devices the running program has: id, kind, route, state\n"
           "  profiles DEVICE         the device's profiles; * marks the selected one\n"
           "  profile DEVICE NAME     select the profile NAME\n"
           "  settings DEVICE         the device's profile, DPI stages, report rate and lighting\n"
           "  dpi DEVICE STAGE VALUE  set DPI stage STAGE (1 to 5) to VALUE DPI\n"
           "  rate DEVICE HZ          set the report rate (125, 250, 500, 1000 or 2000;\n"
           "                          a keyboard up to 1000)\n"
           "  light DEVICE MODE [RRGGBB]\n"
           "                          set the lighting mode (a name that settings lists),\n"
           "                          and the colour, as six hexadecimal digits\n"
           "\n"
           "  --json                  print one JSON document on stdout\n"
           "  --brightness N          light: the brightness, 0 to 4\n"
           "  --speed N               light: the speed, 0 to 4\n"
           "  --help                  print this text\n"
           "\n"
           "Exit status: 0 done; 1 the program is not running, the device is absent or a\n"
           "value is out of range (the reason on stderr); 2 a usage error.\n";
}

// Options may sit anywhere among the words; --help ends the run as soon as it is reached, but an
// unknown option or a missing value met earlier ends it first with exit 2.
int RunCtl(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    Request request;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            std::fprintf(out, "%s", CtlUsage());
            return kDone;
        }
        if (arg == "--json") {
            request.json = true;
        } else if (arg == "--brightness" || arg == "--speed") {
            // A value option as the last word has nothing to take; otherwise the next word is
            // taken even if it starts with --, as in --speed --json, which then fails as a number.
            if (i + 1 == args.size()) {
                std::fprintf(err, "veltrane-ctl: %s needs a value\n%s", arg.c_str(), CtlUsage());
                return kUsage;
            }
            (arg == "--brightness" ? request.brightness : request.speed) = args[++i];
        } else if (arg.starts_with("--")) {
            std::fprintf(err, "veltrane-ctl: unknown option %s\n%s", arg.c_str(), CtlUsage());
            return kUsage;
        } else if (request.command.empty()) {
            request.command = arg;
        } else {
            request.operands.push_back(arg);
        }
    }
    // Checked only after the whole line is read, since the options may come before the command.
    if ((request.brightness || request.speed) && request.command != "light") {
        std::fprintf(err, "veltrane-ctl: --brightness and --speed go with light\n%s", CtlUsage());
        return kUsage;
    }
    // The named connection is closed after Run returns, whichever branch Run took.
    const int code = Client(out, err).Run(request);
    QDBusConnection::disconnectFromBus(kConnectionName);
    return code;
}
