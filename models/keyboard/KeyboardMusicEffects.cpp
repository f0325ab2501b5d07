/*
 * Draws the keyboard's music-mode frames, one call of Run per light tick, from band levels and
 * colour values handed in between runs. SetLevels stores the levels, and the bar, ring and spark
 * effects take and zero them, so a run without a fresh hand-over draws silence. Each run wraps the
 * light state, audio record, key intensities and frame in a Canvas, which decides how a key is
 * lit, trailed or decayed. The wheel position, start band, run counter, per-key colour places,
 * spark flags and the ripple's four fronts carry over between runs; Reset clears all but the start
 * band and run counter.
 */
#include "models/keyboard/KeyboardMusicEffects.h"

#include "device/light/LightEffects.h"
#include "device/light/LightTables.h"
#include "device/light/StepCounter.h"
#include "models/keyboard/KeyboardLightTables.h"

#include <algorithm>

namespace {

using KeyboardMusicLayout::At;
using KeyboardMusicLayout::IsEmpty;

constexpr int kWheelSize = LightTables::kWheelCycle;
constexpr int kMusicDecay = KeyEffectState::kMusicMode;
// A neighbour at or above this intensity holds the key beside it lit.
constexpr uint8_t kHoldThreshold = 10;
// A spark's cell below it holds at a lower intensity.
constexpr uint8_t kSparkHoldThreshold = 5;
// Below this a key is no longer a trail and shows the background.
constexpr uint8_t kTrailThreshold = 10;

RgbColour Wheel(int index)
{
    return LightTables::kColourWheel[static_cast<size_t>(index % kWheelSize)];
}

// Colour wheel places stay inside the wheel however far an addition goes.
uint8_t Wrap(int index)
{
    return static_cast<uint8_t>(index % kWheelSize);
}

// How many of `parts` a (scaled or clamped) level fills: silence (600)
// gives a little more than all of them, 0 gives a sixth of one more.
int64_t Portion(int64_t value, int parts)
{
    // With 12 parts, Portion(600, 12) = 14, Portion(300, 12) = 8 and Portion(0, 12) = 2.
    return (value + 100) * parts / 600;
}

// Band levels summed in consecutive runs, each sum divided by 3.
template <size_t N>
std::array<int64_t, N> Groups(const KeyboardMusicEffects::Levels& levels, const std::array<int, N>& runs)
{
    // The runs use up the bands in order from band 0: with runs {2, 3, ...}, group 0 is (levels[0]
    // + levels[1]) / 3 and group 1 sums levels 2 to 4.
    std::array<int64_t, N> groups{};
    size_t band = 0;
    for (size_t g = 0; g < N; ++g) {
        int64_t sum = 0;
        for (int i = 0; i < runs[g]; ++i)
            sum += levels[band++];
        groups[g] = sum / 3;
    }
    return groups;
}

} // namespace

// The frame and key intensities one run draws into, and the ways an LED is
// drawn: lit at full intensity, or as a fading trail over the background.
class KeyboardMusicEffects::Canvas {
public:
    // Reads the brightness level, the seven-colour flag and the foreground and background colours
    // once per run.
    Canvas(const LightInfoRecord& state, const AudioLightInfoRecord& audio, KeyEffectState& keys,
           std::span<LedColour> frame)
        : keys_(keys), frame_(frame), level_(LightEffects::Level(state.brightness)),
          sevenColours_(audio.sevenColour != 0),
          foreground_{audio.foregroundRed, audio.foregroundGreen, audio.foregroundBlue},
          background_{audio.backgroundRed, audio.backgroundGreen, audio.backgroundBlue}
    {
    }

    KeyEffectState& Keys() { return keys_; }
    uint8_t Level() const { return level_; }
    bool SevenColours() const { return sevenColours_; }
    // The effect's colour: the wheel's at `index` with seven colours, else the foreground.
    RgbColour Colour(int index) const { return sevenColours_ ? Wheel(index) : foreground_; }
    uint8_t Intensity(uint8_t led) const { return keys_.Intensities()[led]; }

    void Decay(uint8_t led) { keys_.Decay(led, kMusicDecay); }
    // A key stays up while its neighbour does; an empty neighbour never holds.
    void DecayUnlessHolds(uint8_t led, uint8_t neighbour, uint8_t threshold = kHoldThreshold)
    {
        if (IsEmpty(neighbour) || Intensity(neighbour) < threshold)
            Decay(led);
    }
    // A lit key's intensity is reset to 255 and it shows at level * 255 / 256, so level 200 shows
    // 199; an unlit key is drawn as a trail.
    void Draw(uint8_t led, bool lit, RgbColour colour)
    {
        if (lit) {
            keys_.SetIntensity(led, 255);
            Put(led, colour, static_cast<uint8_t>(level_ * 255 / 256));
        } else {
            DrawTrail(led, colour);
        }
    }
    // A trail shows at level * intensity / 256, so intensity 128 at level 200 gives 100. Below
    // kTrailThreshold the background colour shows at the full level instead.
    void DrawTrail(uint8_t led, RgbColour colour)
    {
        const uint8_t intensity = Intensity(led);
        if (intensity >= kTrailThreshold)
            Put(led, colour, static_cast<uint8_t>(level_ * intensity / 256));
        else
            Put(led, background_, level_);
    }
    void Put(uint8_t led, RgbColour colour, uint8_t intensity)
    {
        if (led < frame_.size())
            frame_[led] = {colour.red, colour.green, colour.blue, intensity};
    }
    void PutIntensity(uint8_t led, uint8_t intensity)
    {
        if (led < frame_.size())
            frame_[led].intensity = intensity;
    }

private:
    KeyEffectState& keys_;
    std::span<LedColour> frame_;
    uint8_t level_;
    bool sevenColours_;
    RgbColour foreground_;
    RgbColour background_;
};

// Maps a level to 600 - level * 0.3, in integers: 0 gives 600 (silence), 1000 gives 300 and 2000
// gives 0. Above 2000 the result goes negative.
int64_t KeyboardMusicEffects::Scaled(int64_t level)
{
    return 600 - level * 600 / 2000;
}

// A level above 2000, whose scaled value is negative, is treated as 500 and not as very loud.
int64_t KeyboardMusicEffects::Clamped(int64_t level)
{
    const int64_t scaled = Scaled(level);
    return scaled < 0 ? 500 : scaled;
}

// All bands are zeroed first, so a short or null hand-over leaves the rest silent. At most kBands
// values are copied, and a negative count copies none.
void KeyboardMusicEffects::SetLevels(const int32_t* levels, int count)
{
    levels_.fill(0);
    if (levels)
        std::copy_n(levels, std::clamp(count, 0, kBands), levels_.begin());
}

void KeyboardMusicEffects::SetExternalValues(const int32_t* values, int count)
{
    external_.fill(0);
    if (values)
        std::copy_n(values, std::clamp(count, 0, kExternalValues), external_.begin());
}

// Because the levels are zeroed after the copy, a run with no hand-over since the last one sees
// only zeros, which scale to silence.
KeyboardMusicEffects::Levels KeyboardMusicEffects::TakeLevels()
{
    const Levels taken = levels_;
    levels_.fill(0);
    return taken;
}

// Adds kBands minus the average clamped level scaled to kBands, so louder sound fills the
// accumulator faster. Once the sum passes kRippleThreshold it starts a ripple at kRippleLed and
// goes back to 0. The levels are taken here, so the ripple runs draw only from their fronts.
bool KeyboardMusicEffects::PaceRipple(int32_t& accumulator)
{
    const Levels levels = TakeLevels();
    int64_t sum = 0;
    for (int32_t level : levels)
        sum += Clamped(level);
    // Silence adds nothing, every band at 2000 adds 25.
    accumulator += static_cast<int32_t>(kBands - (sum / kBands) * kBands / 600);
    if (accumulator <= kRippleThreshold)
        return false;
    accumulator = 0;
    StartRipple(kRippleLed, 1);
    return true;
}

// Picks the effect by the audio record's mode; an unknown mode leaves the frame as it is. Every
// mode but ripple takes the pending levels.
void KeyboardMusicEffects::Run(const LightInfoRecord& state, const AudioLightInfoRecord& audio, KeyEffectState& keys,
                               std::span<LedColour> frame)
{
    Canvas canvas(state, audio, keys, frame);
    const int direction = state.direction;
    switch (audio.audioMode) {
    case 0:
        ColumnBars(canvas, TakeLevels(), direction);
        break;
    case 1:
        CentreBars(canvas, TakeLevels(), direction);
        break;
    case kRippleMode:
        Ripple(canvas, state.multiColor != 0, state.mode);
        break;
    case 3:
        Rings(canvas, TakeLevels(), direction);
        break;
    case 4:
        Sparks(canvas, TakeLevels(), direction);
        break;
    case 5:
        RowBars(canvas, TakeLevels(), direction);
        break;
    case 6:
        AlternatingRowBars(canvas, TakeLevels(), direction);
        break;
    default:
        break;
    }
}

void KeyboardMusicEffects::RunExternalColour(const LightInfoRecord& state, std::span<LedColour> frame) const
{
    // Each of the first three values is cut to its low byte, so 300 becomes 44, and every LED gets
    // that colour at the brightness level.
    const LedColour colour{static_cast<uint8_t>(external_[0]), static_cast<uint8_t>(external_[1]),
                           static_cast<uint8_t>(external_[2]), LightEffects::Level(state.brightness)};
    std::fill(frame.begin(), frame.end(), colour);
}

// Only flag 1 starts a ripple. The first layout cell holding `led` gets its row bit set in all
// four fronts, so the ripple leaves it in four directions; an LED not in the layout starts
// nothing.
void KeyboardMusicEffects::StartRipple(int led, int flag)
{
    if (flag != 1)
        return;
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            if (At(column, row) == led) {
                for (Front& front : fronts_)
                    front[static_cast<size_t>(column)] |= static_cast<uint8_t>(1u << row);
                return;
            }
}

void KeyboardMusicEffects::Reset()
{
    wheel_ = 0;
    colourIndex_.fill(0);
    fronts_ = {};
    levels_.fill(0);
    sparkUp_.fill(true);
}

// Music mode 0: a bar per column, growing from the bottom with its band.
void KeyboardMusicEffects::ColumnBars(Canvas& canvas, const Levels& levels, int direction)
{
    wheel_ = StepCounter(direction, kWheelSize, wheel_, 1);
    // The start band advances once every 31 runs.
    if (runCounter_ > 30) {
        runCounter_ = 0;
        startBand_ = StepCounter(direction, kBands, startBand_, 1);
    }
    ++runCounter_;
    for (int column = 0; column < kColumns; ++column) {
        // A key lights when its row index is at least `rows`, so a louder band, with a smaller
        // scaled value, lights more rows. Silence gives a `rows` past the last row and lights
        // none.
        const int64_t rows = Portion(Scaled(levels[static_cast<size_t>(column)]), kRows);
        const RgbColour colour = canvas.Colour(Wrap(wheel_ + 10 * (column + 1)));
        for (int row = 0; row < kRows; ++row) {
            const uint8_t led = At(column, row);
            if (IsEmpty(led))
                continue;
            // The top row always fades; a lower row fades only once the key above it has fallen
            // under kHoldThreshold.
            if (row == 0)
                canvas.Decay(led);
            else
                canvas.DecayUnlessHolds(led, At(column, row - 1));
            canvas.Draw(led, row >= rows, colour);
        }
    }
}

// Music mode 1: each row grows from the middle to both sides.
void KeyboardMusicEffects::CentreBars(Canvas& canvas, const Levels& levels, int direction)
{
    // The left half takes its band by stepping 3 from the start band for each row, wrapping past
    // kBands; the right half uses band 2 * row + 1. Silence gives 14 for both and lights nothing.
    // A level of 2000 gives 2, lighting columns 2 to 8 on the left and 9 to 19 on the right, where
    // keys exist.
    constexpr int kMiddle = 9;
    wheel_ = StepCounter(direction, kWheelSize, wheel_, 1);
    startBand_ = StepCounter(direction, kBands, startBand_, 1);
    int band = startBand_;
    for (int row = 0; row < kRows; ++row) {
        band += 3;
        if (band >= kBands)
            band -= kBands;
        const int64_t left = Portion(Clamped(levels[static_cast<size_t>(band)]), 12);
        const int64_t right = Portion(Clamped(levels[static_cast<size_t>(2 * row + 1)]), 12);
        int index = wheel_;
        for (int column = 0; column < kColumns; ++column) {
            index = Wrap(index + 7);
            const uint8_t led = At(column, row);
            if (IsEmpty(led))
                continue;
            bool lit = false;
            if (column < kMiddle) {
                canvas.DecayUnlessHolds(led, At(column - 1, row));
                lit = column >= left;
            } else {
                // The two rightmost columns always fade; other right-half keys stay up while their
                // right-hand neighbour holds.
                if (column >= kColumns - 2)
                    canvas.Decay(led);
                else
                    canvas.DecayUnlessHolds(led, At(column + 1, row));
                lit = column - kMiddle <= 12 - right;
            }
            canvas.Draw(led, lit, canvas.Colour(index));
        }
    }
}

// Music mode 2: diamonds of light spread from the started key; every key
// fades and walks the colour wheel.
void KeyboardMusicEffects::Ripple(Canvas& canvas, bool multiColour, uint8_t lightMode)
{
    // The fronts are rendered before they advance, so a ripple just started lights its own key
    // first. Each key's colour place is then stepped by 9 around the wheel on every run.
    RenderRipple(canvas.Keys(), multiColour);
    AdvanceRipple();
    for (int led = 0; led < kLeds; ++led) {
        const auto e = static_cast<uint8_t>(led);
        canvas.Keys().Decay(led, lightMode);
        colourIndex_[e] = StepCounter(1, kWheelSize, colourIndex_[e], 9);
        canvas.DrawTrail(e, canvas.Colour(colourIndex_[e]));
    }
}

void KeyboardMusicEffects::RenderRipple(KeyEffectState& keys, bool multiColour)
{
    // Each column's bits are the union of the four fronts. With multicolour, every key a front
    // touches gets a fresh random colour place.
    for (int column = 0; column < kColumns; ++column) {
        uint8_t bits = 0;
        for (const Front& front : fronts_)
            bits |= front[static_cast<size_t>(column)];
        for (int row = 0; row < kRows; ++row) {
            const uint8_t led = At(column, row);
            if ((bits & (1u << row)) == 0 || IsEmpty(led))
                continue;
            keys.SetIntensity(led, 255);
            if (multiColour)
                colourIndex_[led] = static_cast<uint8_t>(random_() % kWheelSize);
        }
    }
}

// Within each front, a column shifts its own bits one row and also takes its neighbour's bits
// unshifted. Fronts 0 and 1 shift towards row 0, and fronts 2 and 3 shift away from it. Bits
// shifted out of the byte are lost, and the edge columns take nothing from beyond the edge.
void KeyboardMusicEffects::AdvanceRipple()
{
    // Every column moves from the fronts as they were, not as half moved.
    const Fronts was = fronts_;
    const Front& upLeft = was[0];
    const Front& upRight = was[1];
    const Front& downRight = was[2];
    const Front& downLeft = was[3];
    for (size_t c = 0; c < kColumns; ++c) {
        const bool last = c + 1 == kColumns;
        fronts_[0][c] = static_cast<uint8_t>((upLeft[c] >> 1) | (last ? 0 : upLeft[c + 1]));
        fronts_[1][c] = static_cast<uint8_t>((upRight[c] >> 1) | (c == 0 ? 0 : upRight[c - 1]));
        fronts_[2][c] = static_cast<uint8_t>((downRight[c] << 1) | (c == 0 ? 0 : downRight[c - 1]));
        fronts_[3][c] = static_cast<uint8_t>((downLeft[c] << 1) | (last ? 0 : downLeft[c + 1]));
    }
}

// Music mode 3: rainbow rings around the middle key; loud sound lights more
// of them and slows the colours. The user's colours are not used.
void KeyboardMusicEffects::Rings(Canvas& canvas, const Levels& levels, int direction)
{
    int64_t sum = 0;
    for (int32_t level : levels)
        sum += Clamped(level);
    // The average clamped level is scaled to a step from 0 to 20. Silence (600) gives 20 and
    // lights no ring, an average of 300 gives 10 and lights rings 0 to 9, and 0 gives 0 and lights
    // every ring.
    const auto step = static_cast<int>(std::clamp<int64_t>(sum / kBands * 20 / 600, 0, 20));
    wheel_ = StepCounter(direction, kWheelSize, wheel_, static_cast<uint8_t>(step));
    int index = wheel_;
    for (size_t ring = 0; ring < KeyboardLightTables::kRings.size(); ++ring) {
        index = Wrap(index + 9);
        for (uint8_t led : KeyboardLightTables::kRings[ring]) {
            if (IsEmpty(led))
                continue;
            if (static_cast<int>(ring) < 20 - step) {
                canvas.Keys().SetIntensity(led, 255);
                // Lit keys are put at intensity 0 and get their real intensity on the next line,
                // which every non-empty key in the rings also passes through.
                canvas.Put(led, Wheel(index), 0);
            } else {
                canvas.Keys().Decay(led, 0);
            }
            canvas.PutIntensity(led, static_cast<uint8_t>(canvas.Level() * canvas.Intensity(led) / 256));
        }
    }
}

// Music mode 4: in each column a spark rises to its band's height and falls.
void KeyboardMusicEffects::Sparks(Canvas& canvas, const Levels& levels, int direction)
{
    wheel_ = StepCounter(direction, kWheelSize, wheel_, 1);
    if (runCounter_ > 10) {
        runCounter_ = 0;
        startBand_ = StepCounter(direction, kBands, startBand_, 0);
    }
    ++runCounter_;
    int band = startBand_;
    for (int column = 0; column < kColumns; ++column) {
        if (++band >= kBands)
            band -= kBands;
        // Each column reads the band after the previous column's, starting one past the start band
        // and wrapping at kBands.
        const int64_t rows = Portion(Scaled(levels[static_cast<size_t>(band)]), kRows);
        // A column without a key in the bottom row has nowhere to fall to.
        const uint8_t bottom = At(column, kRows - 1);
        if (IsEmpty(bottom))
            continue;
        bool& sparkUp = sparkUp_[static_cast<size_t>(column)];
        for (int row = 0; row < kRows; ++row) {
            // A spark may start again only after the key in the column's bottom row has faded
            // under kHoldThreshold. The new spark is seeded at the first row at or past the band's
            // height.
            if (sparkUp && canvas.Intensity(bottom) < kHoldThreshold)
                sparkUp = false;
            const uint8_t led = At(column, row);
            if (IsEmpty(led))
                continue;
            if (row == 0)
                canvas.Decay(led);
            else
                canvas.DecayUnlessHolds(led, At(column, row - 1), kSparkHoldThreshold);
            canvas.DrawTrail(led, canvas.Colour(colourIndex_[led]));
            // It shows from the next run.
            if (row >= rows && !sparkUp) {
                canvas.Keys().SetIntensity(led, 255);
                sparkUp = true;
            }
        }
    }
}

// Music mode 5: six rows, each a bar from the left; the top row shows the
// highest bands.
void KeyboardMusicEffects::RowBars(Canvas& canvas, const Levels& levels, int direction)
{
    const std::array<int64_t, kRows> groups = Groups(levels, std::array<int, kRows>{2, 3, 3, 4, 5, 7});
    wheel_ = StepCounter(direction, kWheelSize, wheel_, 1);
    startBand_ = StepCounter(direction, 8, startBand_, 1);
    for (int row = 0; row < kRows; ++row) {
        // Row 0 takes the last group and the bottom row takes the first. Silence scales to 600 and
        // gives an end of -3, lighting nothing; a group of 2000 gives an end of 20, lighting
        // columns 0 to 20.
        const int64_t group = groups[static_cast<size_t>(kRows - 1 - row)];
        const int64_t end = 23 - Portion(Clamped(group), 23);
        int index = wheel_;
        for (int column = 0; column < kColumns; ++column) {
            index = Wrap(index + 3);
            const uint8_t led = At(column, row);
            if (IsEmpty(led))
                continue;
            if (column >= kColumns - 2)
                canvas.Decay(led);
            else
                canvas.DecayUnlessHolds(led, At(column + 1, row));
            canvas.Draw(led, column <= end, canvas.Colour(index));
        }
    }
}

// Music mode 6: odd rows grow from the left, even rows from the right.
void KeyboardMusicEffects::AlternatingRowBars(Canvas& canvas, const Levels& levels, int direction)
{
    const std::array<int64_t, kRows> groups = Groups(levels, std::array<int, kRows>{2, 2, 3, 4, 5, 5});
    wheel_ = StepCounter(direction, kWheelSize, wheel_, 1);
    startBand_ = StepCounter(direction, kBands, startBand_, 1);
    for (int row = 0; row < kRows; ++row) {
        const int64_t group = groups[static_cast<size_t>(row)];
        // With t = 10, odd rows light columns 0 to 13 and even rows light columns 10 onward.
        // Silence gives t = 23, which leaves odd rows only column 0 and even rows only columns 23
        // onward.
        const int64_t t = Clamped(group) * 23 / 600;
        int index = wheel_;
        for (int column = 0; column < kColumns; ++column) {
            const uint8_t led = At(column, row);
            if (IsEmpty(led))
                continue;
            // The colour is taken before the index moves, so a row's first key uses the wheel
            // position itself. Without seven colours the index never moves.
            RgbColour colour = canvas.Colour(index);
            if (canvas.SevenColours())
                index = Wrap(index + 2);
            bool lit = false;
            if (row % 2 == 1) {
                if (column >= kColumns - 2)
                    canvas.Decay(led);
                else
                    canvas.DecayUnlessHolds(led, At(column + 1, row));
                lit = column <= 23 - t;
            } else {
                // Even rows always fade in their two leftmost columns; elsewhere they stay up
                // while the left-hand neighbour holds.
                if (column <= 1)
                    canvas.Decay(led);
                else
                    canvas.DecayUnlessHolds(led, At(column - 1, row));
                lit = column >= t;
            }
            canvas.Draw(led, lit, colour);
        }
    }
}
