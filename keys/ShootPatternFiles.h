#pragma once

#include "keys/ShootPattern.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The mouse's four pattern files in its per-user folder, each with its
// shipped default of the same name in the default folder. Every copy
// (restore, import, export) is written whole beside its target and renamed
// over it, so a failed copy, or a copy of a file onto itself, never loses a
// pattern.
class ShootPatternFiles {
public:
    // An imported file must be a JSON object no larger than this.
    static constexpr size_t kMaxImportBytes = 1024 * 1024;

    enum class ImportResult { Imported, Invalid, Failed };

    ShootPatternFiles(std::string userFolder, std::string defaultFolder);

    std::string UserPath(int slot) const;
    std::string DefaultPath(int slot) const;

    // At page start: a slot whose file is missing gets the shipped default;
    // one that does not parse or holds no "Events" array is first kept as
    // "ShootData_N.Shoot.bak". False when the slot has no usable file after.
    bool Prepare(int slot) const;

    ShootPattern::Bullet LoadBullet(int slot, int bullet) const;
    // Stores one bullet in the slot's file, on top of the user's document
    // when it is usable, else on the shipped default (the broken file kept
    // as ".bak"). False when the file could not be written.
    bool SaveBullet(int slot, int bullet, const ShootPattern::Bullet& values) const;

    bool Restore(int slot) const;
    ImportResult Import(int slot, const std::string& path) const;
    bool Export(int slot, const std::string& path) const;

private:
    // Renames an unusable user file to ".bak"; nothing when there is none.
    void KeepBroken(int slot) const;

    std::string userFolder_;
    std::string defaultFolder_;
};

// The mouse's recoil memory image of the four pattern files in `folder`:
// the 0x55AA container with one entry per slot, each at most 180 events in
// file order (elements that are not objects skipped), every event packed as
// a macro event. A slot without a file is an entry without events.
std::vector<uint8_t> BuildShootImage(const std::string& folder);
