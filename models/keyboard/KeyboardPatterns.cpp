/*
 * Draws the keyboard's key patterns. Each Step clears the LED frame and lets one mode's effect
 * paint the keys, using a board map of key positions that is built once from the key table: rows,
 * columns, angles and distances around the centre key, and a snake path. Between steps the effects
 * keep their own state: ring bursts, per-key hues and star phases, rain heads, a wait counter and
 * an xorshift generator. Step resets all of it, together with the shared step and colour counters,
 * whenever the mode changes. The effects that read per-key intensities treat a key at 255 as a
 * press, light keys from it, and decay every intensity at the end of their step.
 */
#include "models/keyboard/KeyboardPatterns.h"

#include "device/light/LightTables.h"
#include "device/light/StepCounter.h"
#include "models/keyboard/KeyboardKeyTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr size_t kKeys = KeyboardKeyTable::kKeyCount;
// The key the round patterns turn and spread around (U, the board's middle).
constexpr int kCentreKey = 49;
constexpr uint8_t kWheel = LightTables::kWheelCycle;

// Where each page key sits, in eighths of a key width (two per quarter of
// the key table) from the board's top left corner, and what follows from
// it: its row from the top, its column, its angle clockwise from straight up
// (a full turn is 256) and distance from the centre key.
struct Board {
    // False for table rows of zero width; every effect skips such keys because only placed keys
    // enter the path.
    std::array<bool, kKeys> placed{};
    // Key centre across, as 2 * left edge + width, which is twice the centre in table units; for
    // example x 4 and width 2 give 10.
    std::array<uint8_t, kKeys> x{};
    std::array<uint8_t, kKeys> y{};
    std::array<uint8_t, kKeys> row{};
    std::array<uint8_t, kKeys> column{};
    std::array<uint8_t, kKeys> angle{};
    std::array<uint8_t, kKeys> distance{};
    // Every placed key row by row, each row taken the other way round from
    // the one before: the snake's path, also the list random keys come from.
    std::vector<uint8_t> path;
    // The number of distinct top edges among placed keys; row[] is a key's index among them.
    uint8_t rows = 0;
};

// Euclidean distance rounded to the nearest whole number and capped at 255 to fit a byte; for
// example dx 3 and dy 4 give 5.
uint8_t Distance(int dx, int dy)
{
    return static_cast<uint8_t>(std::min(255.0, std::round(std::hypot(dx, dy))));
}

Board MakeBoard()
{
    Board board;
    std::vector<int> tops;
    for (size_t key = 0; key < kKeys; ++key) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[key];
        if (row.width == 0)
            continue;
        board.placed[key] = true;
        board.x[key] = static_cast<uint8_t>(2 * row.x + row.width);
        board.y[key] = static_cast<uint8_t>(2 * row.y + row.height);
        // The top edges collected here become, after sorting and removing duplicates, the board's
        // rows.
        tops.push_back(row.y);
    }
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    board.rows = static_cast<uint8_t>(tops.size());
    const int centreX = board.x[kCentreKey];
    const int centreY = board.y[kCentreKey];
    for (size_t key = 0; key < kKeys; ++key) {
        if (!board.placed[key])
            continue;
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[key];
        // A key's row is the position of its top edge among the sorted distinct tops, so keys
        // sharing a top share a row.
        board.row[key] = static_cast<uint8_t>(std::lower_bound(tops.begin(), tops.end(), row.y) - tops.begin());
        // x is counted in half table units, so dividing by twice the unit gives columns one key
        // width wide.
        board.column[key] = static_cast<uint8_t>(board.x[key] / (2 * KeyboardKeyTable::kUnit));
        const int dx = board.x[key] - centreX;
        const int dy = board.y[key] - centreY;
        // Screen y grows downward, so -dy points up; atan2 with dx first measures from straight up
        // and clockwise, in turns from -0.5 to 0.5.
        const double turn = std::atan2(dx, -dy) / (2 * std::numbers::pi);
        // Masking wraps negative turns onto 0 to 255: a key straight left gives -0.25 turn, which
        // is -64 and becomes 192. The centre key itself gets angle 0 and distance 0.
        board.angle[key] = static_cast<uint8_t>(static_cast<int>(std::lround(turn * 256)) & 0xFF);
        board.distance[key] = Distance(dx, dy);
        board.path.push_back(static_cast<uint8_t>(key));
    }
    // Orders the path by row; even rows run left to right and odd rows right to left, so the snake
    // turns at each row end.
    std::sort(board.path.begin(), board.path.end(), [&](uint8_t a, uint8_t b) {
        if (board.row[a] != board.row[b])
            return board.row[a] < board.row[b];
        return board.row[a] % 2 == 0 ? board.x[a] < board.x[b] : board.x[a] > board.x[b];
    });
    return board;
}

const Board& TheBoard()
{
    // Built on the first call; every later call shares the same board.
    static const Board board = MakeBoard();
    return board;
}

RgbColour Wheel(int index)
{
    // Wraps any index, negative ones included: % keeps the sign, so kWheel is added and % taken
    // again; -1 becomes kWheel - 1.
    return LightTables::kColourWheel[static_cast<size_t>(index % kWheel + kWheel) % kWheel];
}

RgbColour Colour(const LightInfoRecord& state, int hue)
{
    // With a single colour the hue is ignored.
    return state.multiColor ? Wheel(hue) : LightEffects::FixedColour(state);
}

void Put(std::span<LedColour> frame, size_t key, RgbColour colour, uint8_t intensity)
{
    // Keys past the frame's end are dropped. The intensity goes in the fourth byte, so effects dim
    // keys through it rather than through the colour.
    if (key < frame.size())
        frame[key] = {colour.red, colour.green, colour.blue, intensity};
}

// A light that is brightest at distance 0 and gone at `width`.
uint8_t Falloff(int distance, int width)
{
    // Linear fall: with width 10, distance 4 or -4 gives 255 - 102 = 153, and distance 10 or more
    // gives 0.
    distance = std::abs(distance);
    return distance >= width ? 0 : static_cast<uint8_t>(255 - distance * 255 / width);
}

void DecayAll(const KeyboardPatterns::Target& target)
{
    // Decays every key in the table, placed or not, in the current mode's way.
    for (size_t key = 0; key < kKeys; ++key)
        target.keys.Decay(static_cast<int>(key), target.state.mode);
}

// Marks a key the board does not have (a fault of the sets below).
constexpr int kMissing = -2;

// The usage of a key of the board, or the modifier it is, as a page key.
constexpr int KeyOfUsage(uint8_t usage)
{
    // Being constexpr, this resolves the game sets below when the program compiles; the first
    // matching row wins.
    for (size_t key = 0; key < kKeys; ++key) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[key];
        // A plain key: a row of type 0x20 whose param1 is 0 and whose param2 is the usage.
        if (row.type == 0x20 && row.param1 == 0 && row.param2 == usage)
            return static_cast<int>(key);
    }
    return kMissing;
}

constexpr int KeyOfModifier(uint8_t mask)
{
    for (size_t key = 0; key < kKeys; ++key) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[key];
        // A modifier: a row of type 0x20 with the mask in param1 and 0 in param2.
        if (row.type == 0x20 && row.param1 == mask && row.param2 == 0)
            return static_cast<int>(key);
    }
    return kMissing;
}

// Keyboard usages.
enum Usage : uint8_t {
    // Unvalued entries count up by one from the previous value: N1 through N0 run from 0x1E to
    // 0x27, and F1 through F4 from 0x3A to 0x3D.
    A = 0x04, B = 0x05, C = 0x06, D = 0x07, E = 0x08, F = 0x09, G = 0x0A, Q = 0x14, R = 0x15, S = 0x16,
    V = 0x19, W = 0x1A, X = 0x1B, Z = 0x1D, N1 = 0x1E, N2, N3, N4, N5, N6, N7, N8, N9, N0,
    Escape = 0x29, Tab = 0x2B, Space = 0x2C, F1 = 0x3A, F2, F3, F4,
    Right = 0x4F, Left = 0x50, Down = 0x51, Up = 0x52,
};
// Masks matched against a row's param1 by KeyOfModifier.
constexpr uint8_t kLeftCtrl = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kLeftAlt = 0x04;

// A game-key set: the keys that move (they pulse) and the keys beside them
// (they glow steadily).
struct GameSet {
    // Places not filled hold kNoKey.
    std::array<int, 8> moving;
    std::array<int, 20> beside;
};

constexpr int kNoKey = -1;

// Fills all N places with kNoKey, then writes the given keys from the front in order through a
// comma fold. A shorter list, like the arena's 13 keys beside, leaves its tail as kNoKey.
template <size_t N, typename... Keys>
constexpr std::array<int, N> KeyList(Keys... keys)
{
    std::array<int, N> list{};
    list.fill(kNoKey);
    size_t at = 0;
    ((list[at++] = keys), ...);
    return list;
}

// Chosen by the light state's subMode in GameKeys, in this order.
constexpr std::array<GameSet, KeyboardPatterns::kGameSets> kGameKeySets{{
    // Shooter.
    {KeyList<8>(KeyOfUsage(W), KeyOfUsage(A), KeyOfUsage(S), KeyOfUsage(D)),
     KeyList<20>(KeyOfUsage(Q), KeyOfUsage(E), KeyOfUsage(R), KeyOfUsage(F), KeyOfUsage(G), KeyOfUsage(C),
                 KeyOfUsage(Z), KeyOfUsage(X), KeyOfUsage(N1), KeyOfUsage(N2), KeyOfUsage(N3), KeyOfUsage(N4),
                 KeyOfUsage(N5), KeyOfUsage(Tab), KeyOfUsage(Space), KeyOfModifier(kLeftShift),
                 KeyOfModifier(kLeftCtrl), KeyOfUsage(Escape))},
    // Arena.
    {KeyList<8>(KeyOfUsage(Q), KeyOfUsage(W), KeyOfUsage(E), KeyOfUsage(R)),
     KeyList<20>(KeyOfUsage(D), KeyOfUsage(F), KeyOfUsage(B), KeyOfUsage(N1), KeyOfUsage(N2), KeyOfUsage(N3),
                 KeyOfUsage(N4), KeyOfUsage(N5), KeyOfUsage(N6), KeyOfUsage(Tab), KeyOfUsage(Space),
                 KeyOfModifier(kLeftCtrl), KeyOfModifier(kLeftAlt))},
    // Racing.
    {KeyList<8>(KeyOfUsage(Up), KeyOfUsage(Down), KeyOfUsage(Left), KeyOfUsage(Right), KeyOfUsage(W),
                KeyOfUsage(A), KeyOfUsage(S), KeyOfUsage(D)),
     KeyList<20>(KeyOfUsage(Space), KeyOfModifier(kLeftShift), KeyOfModifier(kLeftCtrl), KeyOfUsage(Q),
                 KeyOfUsage(E), KeyOfUsage(R))},
    // Strategy.
    {KeyList<8>(KeyOfUsage(N1), KeyOfUsage(N2), KeyOfUsage(N3), KeyOfUsage(N4), KeyOfUsage(N5), KeyOfUsage(N6),
                KeyOfUsage(N7), KeyOfUsage(N8)),
     KeyList<20>(KeyOfUsage(N9), KeyOfUsage(N0), KeyOfUsage(Q), KeyOfUsage(W), KeyOfUsage(E), KeyOfUsage(R),
                 KeyOfUsage(A), KeyOfUsage(S), KeyOfUsage(D), KeyOfUsage(F), KeyOfUsage(Z), KeyOfUsage(X),
                 KeyOfUsage(C), KeyOfUsage(V), KeyOfUsage(F1), KeyOfUsage(F2), KeyOfUsage(F3), KeyOfUsage(F4),
                 KeyOfModifier(kLeftCtrl), KeyOfModifier(kLeftShift))},
}};

// kNoKey (-1) is distinct from kMissing (-2), so unused places pass and only a key absent from the
// table fails.
constexpr bool AllKeysFound()
{
    for (const GameSet& set : kGameKeySets) {
        for (int key : set.moving)
            if (key == kMissing)
                return false;
        for (int key : set.beside)
            if (key == kMissing)
                return false;
    }
    return true;
}
// Stops the build if any set names a key the key table does not have.
static_assert(AllKeysFound());

constexpr int kMovingHue = 0;   // red
constexpr int kBesideHue = 100; // cyan

} // namespace

bool KeyboardPatterns::Draws(int mode)
{
    // Sixteen modes draw; Step ignores every other mode, leaving the frame and all pattern state
    // untouched.
    switch (mode) {
    case kStream: case kWhirl: case kRipple: case kRaindrop: case kStarlight: case kAurora: case kRain:
    case kSnake: case kFireworks: case kFlicker: case kGameKeys: case kRadar: case kCascade: case kSparkle:
    case kSpin: case kTrigger:
        return true;
    default:
        return false;
    }
}

void KeyboardPatterns::Reset()
{
    // Reseeding means each time a mode starts, it replays the same random sequence.
    random_ = 0x2545F491u;
    bursts_ = {};
    nextBurst_ = 0;
    hue_.fill(0);
    phase_.fill(0);
    for (int8_t& head : rainHead_)
        head = static_cast<int8_t>(-1 - static_cast<int>(Random() % 24));
    wait_ = 0;
}

void KeyboardPatterns::Step(const Target& target)
{
    const int mode = target.state.mode;
    if (!Draws(mode))
        return;
    // The counters are every effect's: another mode left its own values.
    if (mode != mode_) {
        mode_ = mode;
        Reset();
        target.counters.step = 0;
        target.counters.colourIndex = 0;
    }
    const auto& lit = target.keys.Intensities();
    // Computed before the effect runs, so it describes last step's bursts and intensities: true
    // only in the two ring or row modes with nothing lit.
    resting_ = (mode == kRipple || mode == kTrigger) &&
               std::none_of(bursts_.begin(), bursts_.end(), [](const Burst& burst) { return burst.live; }) &&
               std::all_of(lit.begin(), lit.end(), [](uint8_t light) { return light == 0; });
    // The frame is cleared first so keys an effect leaves out, such as unplaced keys, keys outside
    // a game set or rain gaps, stay dark.
    std::fill(target.frame.begin(), target.frame.end(), LedColour{});
    switch (mode) {
    case kStream: Stream(target); break;
    case kWhirl: Whirl(target); break;
    case kRipple: Ripple(target); break;
    case kRaindrop: Raindrop(target); break;
    case kStarlight: Starlight(target); break;
    case kAurora: Aurora(target); break;
    case kRain: Rain(target); break;
    case kSnake: Snake(target); break;
    case kFireworks: Fireworks(target); break;
    case kFlicker: Flicker(target); break;
    case kGameKeys: GameKeys(target); break;
    case kRadar: Radar(target); break;
    case kCascade: Cascade(target); break;
    case kSparkle: Sparkle(target); break;
    case kSpin: Spin(target); break;
    case kTrigger: Trigger(target); break;
    default: break;
    }
}

uint32_t KeyboardPatterns::Random()
{
    // A 32-bit xorshift with shifts 13, 17 and 5; a zero state would stay zero for ever, so it is
    // replaced by the seed value.
    uint32_t value = random_ == 0 ? 0x2545F491u : random_;
    value ^= value << 13;
    value ^= value >> 17;
    value ^= value << 5;
    random_ = value;
    return value;
}

void KeyboardPatterns::StartBurst(int key, uint8_t hue)
{
    const Board& board = TheBoard();
    // A new burst starts with radius 0 at the key's centre.
    bursts_[nextBurst_] = {board.x[static_cast<size_t>(key)], board.y[static_cast<size_t>(key)], 0, hue, true};
    // The bursts form a ring buffer: once every slot has been used, the oldest burst is
    // overwritten even if it is still live.
    nextBurst_ = (nextBurst_ + 1) % bursts_.size();
}

// Returns the brightest light any live burst gives the key. `hue` changes only when a burst beats
// the brightest so far, so callers pass the key's own hue as the fallback.
uint8_t KeyboardPatterns::BurstLight(int key, uint8_t width, uint8_t fadeRadius, uint8_t& hue) const
{
    const Board& board = TheBoard();
    uint8_t brightest = 0;
    for (const Burst& burst : bursts_) {
        if (!burst.live)
            continue;
        const int distance = Distance(board.x[static_cast<size_t>(key)] - burst.x,
                                      board.y[static_cast<size_t>(key)] - burst.y);
        // Light peaks where the key's distance equals the radius, forming a ring. With radius 20
        // and width 10, a key at distance 25 gets Falloff(5, 10) = 128.
        int light = Falloff(distance - burst.radius, width);
        // A firework's ring fades as it spreads.
        if (fadeRadius != 0)
            light = light * std::max(0, fadeRadius - burst.radius) / fadeRadius;
        if (light > brightest) {
            brightest = static_cast<uint8_t>(light);
            hue = burst.hue;
        }
    }
    return brightest;
}

void KeyboardPatterns::SpreadBursts(uint8_t by, uint8_t until)
{
    for (Burst& burst : bursts_) {
        if (!burst.live)
            continue;
        // A burst dies instead of growing past until - by. With by 3 and until 240, radius 234
        // grows to 237, and at 237 or more the burst dies.
        if (burst.radius >= until - by)
            burst.live = false;
        else
            burst.radius = static_cast<uint8_t>(burst.radius + by);
    }
}

template <typename Start>
void KeyboardPatterns::TakePressedKeys(const Target& target, Start start)
{
    // Only placed keys at exactly full intensity 255 count as pressed.
    const Board& board = TheBoard();
    for (size_t key = 0; key < kKeys; ++key)
        if (board.placed[key] && target.keys.Intensities()[key] == 255)
            start(static_cast<int>(key));
}

namespace {

// A key `at` entries along the colour wheel: that wheel colour, or with a
// single colour that colour as bright as the wave curve there.
void PutAlongWheel(const KeyboardPatterns::Target& target, uint8_t key, int at, uint8_t level)
{
    const LightInfoRecord& state = target.state;
    // With seven colours `level` is the intensity; with one colour the wave curve at half the
    // wheel place scales it.
    if (state.multiColor)
        Put(target.frame, key, Wheel(at), level);
    else
        Put(target.frame, key, LightEffects::FixedColour(state),
            LightEffects::Scaled(level, LightTables::kWaveCurve[static_cast<size_t>(at / 2)]));
}

} // namespace

// A band of colour flowing across the board on the slant.
void KeyboardPatterns::Stream(const Target& target)
{
    const Board& board = TheBoard();
    const uint8_t level = LightEffects::Level(target.state.brightness);
    // StepCounter moves the shared step in the set direction; the step is taken modulo the wheel
    // first, to keep it in the range StepCounter is given.
    target.counters.step = StepCounter(target.state.direction, kWheel, target.counters.step % kWheel, 1);
    for (uint8_t key : board.path)
        PutAlongWheel(target, key, (target.counters.step + board.x[key] + board.y[key]) % kWheel, level);
}

// The colour wheel laid round the board's middle, turning; a single colour
// turns as a bright sweep.
void KeyboardPatterns::Whirl(const Target& target)
{
    const Board& board = TheBoard();
    const uint8_t level = LightEffects::Level(target.state.brightness);
    target.counters.step = StepCounter(target.state.direction, kWheel, target.counters.step % kWheel, 1);
    for (uint8_t key : board.path)
        PutAlongWheel(target, key, ((board.angle[key] * 3 / 4 - target.counters.step) % kWheel + kWheel) % kWheel,
                      level);
}

// Two arms turning round the board's middle; with seven colours each arm
// is a rainbow from the middle outwards.
void KeyboardPatterns::Spin(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    target.counters.step = StepCounter(state.direction, kWheel, target.counters.step % kWheel, 1);
    // Converts the step back to turn units (256 per turn).
    const int arm = target.counters.step * 4 / 3;
    constexpr int kHalfTurn = 128;
    constexpr int kArmWidth = 24;
    for (uint8_t key : board.path) {
        // Taking the angle modulo a half turn makes two opposite arms give the same light.
        const int apart = ((board.angle[key] - arm) % kHalfTurn + kHalfTurn) % kHalfTurn;
        // The distance to the nearer arm, faded over 24 units: a key 12 units off gets 128.
        const uint8_t light = Falloff(std::min(apart, kHalfTurn - apart), kArmWidth);
        // The colour follows distance from the middle, so each arm runs through the wheel
        // outwards.
        Put(target.frame, key, Colour(state, board.distance[key] * 2), LightEffects::Scaled(level, light));
    }
}

// Each pressed key sends a ring across the board.
void KeyboardPatterns::Ripple(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    TakePressedKeys(target, [&](int key) {
        // The key keeps its ring's hue, so its own fading light matches the ring.
        hue_[static_cast<size_t>(key)] = static_cast<uint8_t>(Random() % kWheel);
        StartBurst(key, hue_[static_cast<size_t>(key)]);
    });
    for (uint8_t key : board.path) {
        uint8_t hue = hue_[key];
        // A key shows its ring light or its own decaying press light, whichever is brighter.
        const uint8_t light = std::max(BurstLight(key, 10, 0, hue), target.keys.Intensities()[key]);
        Put(target.frame, key, Colour(state, hue), LightEffects::Scaled(level, light));
    }
    // Rings grow 3 a step and die at radius 237.
    SpreadBursts(3, 240);
    DecayAll(target);
}

// Bursts at random keys (and at pressed ones) that spread and fade.
void KeyboardPatterns::Fireworks(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr uint8_t kLaunchEvery = 20;
    constexpr uint8_t kReach = 60;
    const auto launch = [&](int key) { StartBurst(key, static_cast<uint8_t>(Random() % kWheel)); };
    TakePressedKeys(target, launch);
    // wait_ starts at 0 after Reset, so the first step launches, then every 20th step.
    if (wait_++ % kLaunchEvery == 0)
        launch(board.path[Random() % board.path.size()]);
    for (uint8_t key : board.path) {
        uint8_t hue = 0;
        // The hue starts at 0, so a key lit only by its own press takes wheel place 0.
        const uint8_t light = std::max(BurstLight(key, 12, kReach, hue), target.keys.Intensities()[key]);
        Put(target.frame, key, Colour(state, hue), LightEffects::Scaled(level, light));
    }
    // Rings grow 2 a step and die at radius 58, having faded to 2/60 of their light by then.
    SpreadBursts(2, kReach);
    DecayAll(target);
}

// Drops land on random keys and splash onto their neighbours as they fade.
void KeyboardPatterns::Raindrop(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr uint8_t kDropEvery = 5;
    constexpr uint8_t kSplashReach = 11;
    constexpr uint8_t kSplash = 120;
    // A drop every fifth step.
    if (wait_++ % kDropEvery == 0) {
        const uint8_t drop = board.path[Random() % board.path.size()];
        const uint8_t hue = static_cast<uint8_t>(Random() % kWheel);
        for (uint8_t key : board.path) {
            const bool hit = key == drop;
            // Only the drop key and keys within 11 units of it are touched.
            if (!hit && Distance(board.x[key] - board.x[drop], board.y[key] - board.y[drop]) > kSplashReach)
                continue;
            // Splash only raises light: a neighbour already at 120 or brighter keeps both its
            // light and its hue.
            if (hit || target.keys.Intensities()[key] < kSplash) {
                target.keys.SetIntensity(key, hit ? 255 : kSplash);
                hue_[key] = hue;
            }
        }
    }
    for (uint8_t key : board.path)
        Put(target.frame, key, Colour(state, hue_[key]), LightEffects::Scaled(level, target.keys.Intensities()[key]));
    DecayAll(target);
}

// Stars come up on random keys and go out again, each at its own time.
void KeyboardPatterns::Starlight(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr uint8_t kStarEvery = 3;
    constexpr uint8_t kPhaseStep = 4;
    constexpr uint8_t kPhases = 128;
    if (wait_++ % kStarEvery == 0) {
        const uint8_t star = board.path[Random() % board.path.size()];
        // A star that is still running is not restarted.
        if (phase_[star] == 0) {
            phase_[star] = 1;
            hue_[star] = static_cast<uint8_t>(Random() % kWheel);
        }
    }
    for (uint8_t key : board.path) {
        uint8_t light = target.keys.Intensities()[key];
        if (phase_[key] != 0) {
            light = std::max(light, LightTables::kBreathingCurve[phase_[key]]);
            // Phases go 1, 5, ... 125, then 129 would reach 128, so the phase returns to 0 and the
            // star is free again after 32 lit steps.
            phase_[key] = phase_[key] + kPhaseStep >= kPhases ? 0 : static_cast<uint8_t>(phase_[key] + kPhaseStep);
        }
        Put(target.frame, key, Colour(state, hue_[key]), LightEffects::Scaled(level, light));
    }
    DecayAll(target);
}

// Slow green, blue and violet curtains drifting and shimmering.
void KeyboardPatterns::Aurora(const Target& target)
{
    const Board& board = TheBoard();
    const uint8_t level = LightEffects::Level(target.state.brightness);
    constexpr int kFirstHue = 64; // green; the curtains go up to violet
    // The shared step advances one wheel place a step, in one direction only.
    const int step = target.counters.step = static_cast<uint8_t>((target.counters.step + 1) % kWheel);
    for (uint8_t key : board.path) {
        // The sway offset comes from the wave curve (96 places) along the key's height, so the
        // curtains bend.
        const int sway = LightTables::kWaveCurve[static_cast<size_t>((board.y[key] * 2 + step) % 96)] / 4;
        const int along = (board.x[key] / 2 + step + sway) % kWheel;
        // Folds the place into a rise and fall from kFirstHue, so hues go up and back without
        // wrapping round the wheel.
        const int hue = kFirstHue + (along < kWheel / 2 ? along : kWheel - 1 - along);
        const int shimmer = 128 + LightTables::kWaveCurve[static_cast<size_t>((board.x[key] + 2 * step) % 96)] / 2;
        Put(target.frame, key, Wheel(hue), LightEffects::Scaled(level, static_cast<uint8_t>(shimmer)));
    }
}

// Drops run down (or up) the columns, each with a short tail, and wait a
// while before the next one.
void KeyboardPatterns::Rain(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr int kQuarters = 4; // a head moves a quarter row a step
    constexpr std::array<uint8_t, 3> kTail{255, 110, 40};
    for (uint8_t key : board.path) {
        const int head = rainHead_[board.column[key]];
        if (head < 0)
            continue;
        // With a direction set the rows are counted from the bottom, so drops rise.
        const int row = state.direction ? board.rows - 1 - board.row[key] : board.row[key];
        // head counts quarter rows, so head / 4 is the head's row; 0 rows behind is the head and 1
        // or 2 are the tail. For example head 9 lights row 2 at 255, row 1 at 110 and row 0 at 40.
        const int behind = head / kQuarters - row;
        if (behind < 0 || static_cast<size_t>(behind) >= kTail.size())
            continue;
        // The multiplication and % bind before +: column 8 gives 40 % 36 = 4, so hue 104.
        Put(target.frame, key, Wheel(100 + board.column[key] * 5 % 36),
            LightEffects::Scaled(level, kTail[static_cast<size_t>(behind)]));
    }
    // Heads run until the whole tail has passed the last row; with 6 rows that is (6 + 3) * 4 = 36
    // steps. They then wait a fresh random 1 to 24 steps.
    const int end = (board.rows + static_cast<int>(kTail.size())) * kQuarters;
    for (int8_t& head : rainHead_)
        head = head + 1 >= end ? static_cast<int8_t>(-1 - static_cast<int>(Random() % 24))
                               : static_cast<int8_t>(head + 1);
}

// A snake running along the rows, its tail fading.
void KeyboardPatterns::Snake(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr int kLength = 14;
    const int length = static_cast<int>(board.path.size());
    // The head walks the snake path one place a step, wrapping at the path's length.
    const int head = target.counters.step =
        StepCounter(state.direction, static_cast<uint8_t>(length), target.counters.step % length, 1);
    // Advancing the colour index each step slides the snake's colours along it.
    target.counters.colourIndex = static_cast<uint8_t>((target.counters.colourIndex + 1) % kWheel);
    for (int at = 0; at < length; ++at) {
        // Counts places from the head back along the direction of travel, wrapping round the path.
        const int behind = ((state.direction ? head - at : at - head) % length + length) % length;
        if (behind >= kLength)
            continue;
        Put(target.frame, board.path[static_cast<size_t>(at)],
            Colour(state, behind * 12 + target.counters.colourIndex),
            static_cast<uint8_t>(level * (kLength - behind) / kLength));
    }
}

// Every key burning unsteadily, now and then one nearly out.
void KeyboardPatterns::Flicker(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    for (uint8_t key : board.path) {
        const uint32_t chance = Random();
        // Bits above the low byte pick one key in 32 to nearly go out at 30; the others burn
        // between 150 and 255 from the low bits.
        const uint8_t flame = (chance >> 8) % 32 == 0 ? 30 : static_cast<uint8_t>(150 + chance % 106);
        const uint8_t light = std::max(flame, target.keys.Intensities()[key]);
        // With seven colours the colour follows the key's place across the board.
        Put(target.frame, key, Colour(state, board.x[key]), LightEffects::Scaled(level, light));
    }
    DecayAll(target);
}

// Only the keys a kind of game uses: the moving keys pulse red, the keys
// beside them glow cyan.
void KeyboardPatterns::GameKeys(const Target& target)
{
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    // A subMode past the sets falls back to the first set.
    const GameSet& set = kGameKeySets[state.subMode < kGameKeySets.size() ? state.subMode : 0];
    constexpr uint8_t kBreaths = 128;
    target.counters.step = static_cast<uint8_t>((target.counters.step + 1) % kBreaths);
    // The breathing curve is halved and raised by 128, so the moving keys never go dark.
    const uint8_t pulse = static_cast<uint8_t>(128 + LightTables::kBreathingCurve[target.counters.step] / 2);
    for (int key : set.beside)
        if (key != kNoKey)
            Put(target.frame, static_cast<size_t>(key), Wheel(kBesideHue), level);
    // The moving keys are drawn after the keys beside them, so a key in both lists shows as
    // moving.
    for (int key : set.moving)
        if (key != kNoKey)
            Put(target.frame, static_cast<size_t>(key), Wheel(kMovingHue), LightEffects::Scaled(level, pulse));
}

// A ring running out from the board's middle (or in towards it) over
// rainbow-coloured circles.
void KeyboardPatterns::Radar(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr int kSweep = 128;
    constexpr int kRingWidth = 16;
    constexpr int kFirstHue = 138;
    target.counters.step = static_cast<uint8_t>((target.counters.step + 1) % kSweep);
    // With a direction set, the ring runs inwards.
    const int at = state.direction ? kSweep - 1 - target.counters.step : target.counters.step;
    for (uint8_t key : board.path)
        Put(target.frame, key, Wheel(kFirstHue - board.distance[key]),
            LightEffects::Scaled(level, Falloff(board.distance[key] - at, kRingWidth)));
}

// The rows light one after another, top to bottom or bottom to top.
void KeyboardPatterns::Cascade(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr int kRowSpacing = 16;
    constexpr int kBandWidth = 24;
    // Two extra row spacings let the band enter and leave off the board; with 6 rows one pass is
    // 128 steps.
    const int cycle = (board.rows + 2) * kRowSpacing;
    target.counters.step = static_cast<uint8_t>((target.counters.step + 1) % cycle);
    if (target.counters.step == 0)
        target.counters.colourIndex = static_cast<uint8_t>((target.counters.colourIndex + 8) % kWheel);
    // The band starts one spacing before the first row.
    const int at = target.counters.step - kRowSpacing;
    for (uint8_t key : board.path) {
        // Only the brightness uses the flipped row; the colour uses the real row, so each row
        // keeps its colour in both directions.
        const int row = state.direction ? board.row[key] : board.rows - 1 - board.row[key];
        Put(target.frame, key, Colour(state, board.row[key] * 27 + target.counters.colourIndex),
            LightEffects::Scaled(level, Falloff(row * kRowSpacing - at, kBandWidth)));
    }
}

// A dim board with keys flashing up at random and fading back.
void KeyboardPatterns::Sparkle(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    // The background is a sixth of the level.
    const uint8_t background = static_cast<uint8_t>(level / 6);
    // On about one step in three, a random key flashes to full.
    if (Random() % 3 == 0) {
        const uint8_t spark = board.path[Random() % board.path.size()];
        target.keys.SetIntensity(spark, 255);
        hue_[spark] = static_cast<uint8_t>(Random() % kWheel);
    }
    for (uint8_t key : board.path) {
        const uint8_t flash = LightEffects::Scaled(level, target.keys.Intensities()[key]);
        // A key shows its flash in its hue while that is brighter than the background; after that
        // it goes back to a position colour at the background level.
        if (flash > background)
            Put(target.frame, key, Colour(state, hue_[key]), flash);
        else
            Put(target.frame, key, Colour(state, board.x[key]), background);
    }
    DecayAll(target);
}

// A pressed key lights its whole row, which fades with it.
void KeyboardPatterns::Trigger(const Target& target)
{
    const Board& board = TheBoard();
    const LightInfoRecord& state = target.state;
    const uint8_t level = LightEffects::Level(state.brightness);
    constexpr uint8_t kRowLight = 200;
    TakePressedKeys(target, [&](int pressed) {
        const uint8_t hue = static_cast<uint8_t>(Random() % kWheel);
        for (uint8_t key : board.path) {
            // Lights every key sharing the pressed key's row.
            if (board.row[key] != board.row[static_cast<size_t>(pressed)])
                continue;
            hue_[key] = hue;
            // The row is only raised to 200, never dimmed, so the pressed key itself stays at 255.
            if (target.keys.Intensities()[key] < kRowLight)
                target.keys.SetIntensity(key, kRowLight);
        }
    });
    // Every key is drawn from its decaying intensity, so the row fades together with the pressed
    // key.
    for (uint8_t key : board.path)
        Put(target.frame, key, Colour(state, hue_[key]), LightEffects::Scaled(level, target.keys.Intensities()[key]));
    DecayAll(target);
}
