/*
 * Keeps the attributes and the parsed collection that each backend's connection hands to
 * HidDevice.
 */
#include "device/hid/HidConnection.h"

#include <utility>

HidConnection::HidConnection(HidAttributes attributes, HidCollection collection)
    : attributes_(attributes), collection_(std::move(collection))
{
}
