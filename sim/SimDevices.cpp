/*
 * Builds each simulated product from the catalogue on first use, wires its interfaces to a
 * firmware or headset handler, and plugs or unplugs them through one simulated backend that lives
 * as long as this object. Products are cached by name, so a product's firmware, faults and traffic
 * outlive an unplug. Memory is cached by device name, so both routes of a device share it and the
 * optional store is handed each memory once. The firmware version lives in that memory, which is
 * why setting it reaches every route of the device.
 */
#include "sim/SimDevices.h"

#include "audio/AudioLibraryRegistry.h"
#include "device/hid/HidPath.h"
#include "sim/SimCatalogue.h"

namespace {

// Where the device information record keeps the firmware version.
constexpr size_t kInfoVersionOffset = 2;

uint16_t InfoVersion(const SimDeviceMemory& memory)
{
    // Get clips to the region, so an Info region shorter than four bytes gives fewer than two
    // bytes and the version reads as 0; bytes 0x34, 0x12 read as 0x1234.
    const std::vector<uint8_t> bytes = memory.Get(SimRegion::Info, kInfoVersionOffset, 2);
    return bytes.size() == 2 ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
}

// The name both routes of a device share ("mouse" for "mouse-receiver").
std::string DeviceName(std::string_view name)
{
    // With no "-receiver" in the name, find gives npos and the whole name is kept;
    // "keyboard-receiver" gives "keyboard".
    return std::string(name.substr(0, name.find("-receiver")));
}

} // namespace

SimDevices::SimDevices(const std::string& stateFolder)
    : backend_(std::make_shared<SimHidBackend>()), audioChip_(std::make_shared<SimAudioChip>())
{
    // Without a folder nothing is kept between runs: store_ stays null and MemoryFor skips it.
    if (!stateFolder.empty())
        store_ = std::make_unique<SimMemoryStore>(stateFolder);
    backend_->Install();
    AudioLibraryRegistry::RegisterLibrary(SimHidBackend::kPrefix, audioChip_);
}

void SimDevices::SetAudioChipPresent(bool present)
{
    if (present)
        AudioLibraryRegistry::RegisterLibrary(SimHidBackend::kPrefix, audioChip_);
    else
        AudioLibraryRegistry::UnregisterLibrary(SimHidBackend::kPrefix, audioChip_.get());
}

SimDevices::~SimDevices()
{
    AudioLibraryRegistry::UnregisterLibrary(SimHidBackend::kPrefix, audioChip_.get());
    backend_->Uninstall();
    for (auto& [name, product] : products_)
        backend_->Unplug(name);
    // The last changes are written once nothing can reach the devices.
    store_.reset();
}

std::shared_ptr<SimDeviceMemory> SimDevices::MemoryFor(std::string_view name)
{
    // Both routes of a device reach the same memory.
    const std::string device = DeviceName(name);
    // operator[] inserts an empty pointer on first lookup, which the check below fills; any device
    // name other than mouse or keyboard gets mouse pad memory.
    auto& memory = memories_[device];
    if (!memory) {
        memory = device == "mouse" ? SimDeviceMemory::Mouse()
                 : device == "keyboard" ? SimDeviceMemory::Keyboard()
                                        : SimDeviceMemory::MousePad();
        if (store_)
            store_->Keep(device, memory);
    }
    return memory;
}

SimDevices::Product* SimDevices::Find(std::string_view name)
{
    if (auto it = products_.find(name); it != products_.end())
        return &it->second;
    const SimProductInfo* info = SimCatalogue::Find(name);
    if (!info)
        return nullptr;
    Product product;
    product.interfaces = SimCatalogue::MakeInterfaces(*info);
    // The catalogue's last interface takes the commands, so the handler is set on it and
    // notifications go out through it.
    std::shared_ptr<SimHidInterface> owner = product.interfaces.back(); // the command or headset interface
    if (info->kind == kKindHeadset) {
        product.headset = std::make_shared<SimHeadset>();
        product.headset->AttachInterface(owner);
        owner->SetHandler(product.headset);
    } else {
        const std::shared_ptr<SimDeviceMemory> memory = MemoryFor(name);
        for (auto& interface : product.interfaces)
            interface->SetVersionNumber(InfoVersion(*memory));
        product.firmware = std::make_shared<SimFirmware>(memory, info->viaReceiver);
        product.firmware->AttachInterface(owner);
        // Pulled by a fault from inside its own handler: only the backend's
        // lists change, nothing waits on the firmware.
        std::weak_ptr<SimHidBackend> backend = backend_;
        // The action holds the backend weakly, so it neither keeps the backend alive nor does
        // anything once the backend is gone.
        product.firmware->SetUnplugAction([backend, productName = std::string(name)] {
            if (auto alive = backend.lock())
                alive->Unplug(productName);
        });
        owner->SetHandler(product.firmware);
    }
    // std::map nodes do not move on later inserts, so the returned pointer stays valid while the
    // product stays in the map.
    return &products_.emplace(std::string(name), std::move(product)).first->second;
}

SimFirmware* SimDevices::Plug(std::string_view name)
{
    Product* product = Find(name);
    // Headset products have no firmware, so this returns null without plugging them; they are
    // plugged through PlugHeadset.
    if (!product || !product->firmware)
        return nullptr;
    for (auto& interface : product->interfaces)
        backend_->Plug(interface);
    return product->firmware.get();
}

SimHeadset& SimDevices::PlugHeadset()
{
    Product* product = Find("headset");
    for (auto& interface : product->interfaces)
        backend_->Plug(interface);
    return *product->headset;
}

void SimDevices::Unplug(std::string_view name)
{
    backend_->Unplug(std::string(name));
}

void SimDevices::PlugDemoSet(std::string_view mouse, bool mouseOn)
{
    // The on/off switch applies only when the mouse name is known and plugged; the results of the
    // other plugs are ignored.
    if (SimFirmware* firmware = Plug(mouse))
        firmware->SetWirelessDeviceOn(mouseOn);
    Plug("keyboard");
    Plug("mousepad");
    PlugHeadset();
}

SimFirmware* SimDevices::Firmware(std::string_view name)
{
    Product* product = Find(name);
    return product ? product->firmware.get() : nullptr;
}

SimHeadset& SimDevices::Headset()
{
    return *Find("headset")->headset;
}

std::string SimDevices::CommandPath(std::string_view name)
{
    const SimProductInfo* info = SimCatalogue::Find(name);
    if (!info)
        return {};
    const HidAttributes attributes{info->vendorId, info->productId, 0};
    const std::string node = std::string(SimHidBackend::kPrefix) + std::string(name);
    // Both paths use the node name (prefix plus product name) and the catalogue's ids with version
    // 0, and differ only in the interface and the last two numbers; an unknown name gives an empty
    // path.
    if (info->kind == kKindHeadset)
        return HidPath::Build(node, attributes, SimCatalogue::kHeadsetInterface, 0, 1);
    return HidPath::Build(node, attributes, SimCatalogue::kCommandInterface, 3, 4);
}

std::string SimDevices::NotificationPath(std::string_view name)
{
    const SimProductInfo* info = SimCatalogue::Find(name);
    if (!info)
        return {};
    if (info->kind == kKindHeadset)
        return CommandPath(name);
    const HidAttributes attributes{info->vendorId, info->productId, 0};
    return HidPath::Build(std::string(SimHidBackend::kPrefix) + std::string(name), attributes,
                          SimCatalogue::kCommandInterface, 2, 4);
}

void SimDevices::SetVersionNumber(std::string_view name, uint16_t version)
{
    if (!SimCatalogue::Find(name) || SimCatalogue::Find(name)->kind == kKindHeadset)
        return;
    // Written little-endian at bytes 2 and 3, so 0x0105 becomes 0x05, 0x01, then pushed to the
    // interfaces of every cached product of the same device, both routes.
    MemoryFor(name)->Set(SimRegion::Info, kInfoVersionOffset,
                         {static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8)});
    for (auto& [productName, product] : products_)
        if (DeviceName(productName) == DeviceName(name))
            for (auto& interface : product.interfaces)
                interface->SetVersionNumber(version);
}

uint16_t SimDevices::VersionNumber(std::string_view name)
{
    if (!SimCatalogue::Find(name) || SimCatalogue::Find(name)->kind == kKindHeadset)
        return 0;
    // MemoryFor creates the memory on first use, so a query alone can bring a device's memory into
    // being and into the store.
    return InfoVersion(*MemoryFor(name));
}
