/*
 * Writes the key repeat into GNOME's keyboard settings through GIO, but only after checking that
 * the schema and its three keys exist.
 */
#include "desktop/gsettings/GSettingsKeyRepeat.h"

#include <gio/gio.h>

std::unique_ptr<GSettingsKeyRepeat> GSettingsKeyRepeat::Open()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // TRUE makes the lookup search parent sources too. A missing schema, or one lacking any of the
    // three keys, gives null, so g_settings_new is never asked for a schema it would reject.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (!schema)
        return nullptr;
    const bool complete = g_settings_schema_has_key(schema, "delay") &&
                          g_settings_schema_has_key(schema, "repeat-interval") &&
                          g_settings_schema_has_key(schema, "repeat");
    g_settings_schema_unref(schema);
    if (!complete)
        return nullptr;
    return std::unique_ptr<GSettingsKeyRepeat>(new GSettingsKeyRepeat(g_settings_new(kSchema)));
}

GSettingsKeyRepeat::~GSettingsKeyRepeat()
{
    g_object_unref(static_cast<GSettings*>(settings_));
}

bool GSettingsKeyRepeat::Apply(const KeyRepeat& repeat)
{
    auto* settings = static_cast<GSettings*>(settings_);
    const bool written = g_settings_set_boolean(settings, "repeat", TRUE) &&
                         g_settings_set_uint(settings, "delay", static_cast<guint>(repeat.delayMs)) &&
                         g_settings_set_uint(settings, "repeat-interval", static_cast<guint>(repeat.intervalMs));
    // Flushes the pending writes before Apply returns. The result reports only whether all three
    // writes were accepted, and the && chain stops at the first one refused.
    g_settings_sync();
    return written;
}
