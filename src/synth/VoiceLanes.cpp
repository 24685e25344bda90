/*
 * Groups the playing voices into batches of up to four and renders each batch in chunks of 128
 * frames, one voice per vector lane. render walks the voices in order and sends any voice that
 * cannot join a batch to its own render. renderLanes copies each voice's block constants and state
 * into lane arrays. It then runs each chunk in fixed stages over the member scratch rows laid out
 * [frame][lane]: envelope time, amplitude and cutoff, oscillator, filter, then distortion, level
 * and mixing. Envelope time, playing flag, phases and filter state go back into the voices only at
 * the end of the batch.
 */
#include "src/synth/VoiceLanes.h"

#include <cstring>

#include "src/synth/EnvelopeCurve.h"
#include "src/synth/LaneShuffle.h"
#include "src/synth/SimpleSynth.h"
#include "src/synth/TanhLanes.h"
#include "src/synth/Wavetables.h"

// Four-wide vectors of the compiler's vector extension: element-wise IEEE
// operations, exactly those written (the build contracts nothing). The
// 32-byte double vectors never cross a function boundary that is not
// inlined, so the ABI note about them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
// The lane types: F4 and I4 hold one voice per lane as floats and as comparison masks, and D4 and
// L4 are the double filter lanes and their masks. A comparison of vectors gives an integer vector
// of the same element width, with -1 for true and 0 for false.
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));
typedef long long L4 __attribute__((vector_size(32)));

const float frameTime = 0.000022675737f; // 1 / 44100, as the voice steps it

// Reads through memcpy rather than a pointer cast, so any float address, aligned or not, can be
// read as a vector.
inline __attribute__((always_inline)) F4 load(const float* p)
{
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline __attribute__((always_inline)) void store(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// True when any lane's mask is set, since masks are 0 or -1 per lane.
inline __attribute__((always_inline)) bool any(I4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
// Broadcasts a frame number. index(f) < renderedNow is then -1 in exactly the lanes that render
// frame f.
inline __attribute__((always_inline)) I4 index(int f) { return I4{f, f, f, f}; }

// Sign-extends each 32-bit mask to 64 bits so it can select between D4 values. -1 stays -1 and 0
// stays 0.
inline __attribute__((always_inline)) L4 widen(I4 m) { return __builtin_convertvector(m, L4); }

// EnvelopeCurve::curve, per lane.
inline __attribute__((always_inline)) F4 curve(F4 x, F4 c) { return x / (x + c * (x - 1.0f)); }

// Wavetables::read's index, fraction and wrap at a phase, per lane.
inline __attribute__((always_inline)) I4 tableIndex(F4 phase, F4& frac)
{
    I4 i = __builtin_convertvector(phase, I4); // truncation, as static_cast<int>
    frac = phase - __builtin_convertvector(i, F4);
    // An index at or past tableLength wraps back by one table length, once. For example, a phase
    // of exactly tableLength gives index 0 with fraction 0.
    i = i >= Wavetables::tableLength ? i - Wavetables::tableLength : i;
    // A negative index, from a negative phase, is clamped to 0 so the record loads stay inside the
    // band. The fraction is left as computed.
    return i < 0 ? I4{0, 0, 0, 0} : i;
}

// The voice's oscillator mix at the current phases: Wavetables::read of the
// saw and the square at phase 1, and of the saw at phase 2 where the lane
// has a detuned saw. Each lane reads its band's records (Wavetables::bandRecords).
inline __attribute__((always_inline)) F4 oscillator(const float* const* records, F4 phase1, F4 phase2, F4 waveAmount, F4 detuned,
                     bool anyDetuned)
{
    F4 frac;
    const I4 i = tableIndex(phase1, frac);
    // Each lane loads the four-float record at its own index in its own band.
    const F4 r0 = load(records[0] + 4 * i[0]);
    const F4 r1 = load(records[1] + 4 * i[1]);
    const F4 r2 = load(records[2] + 4 * i[2]);
    const F4 r3 = load(records[3] + 4 * i[3]);
    // Two rounds of shuffles transpose the four records, so that each of sawHere, sawNext,
    // squareHere and squareNext holds that field for all four lanes.
    const F4 t0 = shuffleLanes<0, 4, 1, 5>(r0, r1);
    const F4 t1 = shuffleLanes<0, 4, 1, 5>(r2, r3);
    const F4 t2 = shuffleLanes<2, 6, 3, 7>(r0, r1);
    const F4 t3 = shuffleLanes<2, 6, 3, 7>(r2, r3);
    const F4 sawHere = shuffleLanes<0, 1, 4, 5>(t0, t1);
    const F4 sawNext = shuffleLanes<2, 3, 6, 7>(t0, t1);
    const F4 squareHere = shuffleLanes<0, 1, 4, 5>(t2, t3);
    const F4 squareNext = shuffleLanes<2, 3, 6, 7>(t2, t3);
    const F4 saw = (1.0f - frac) * sawHere + frac * sawNext;
    const F4 square = (1.0f - frac) * squareHere + frac * squareNext;
    // Crossfade between saw and square. A waveAmount of 0 gives pure saw, 1 gives pure square, and
    // 0.25 gives three parts saw to one part square.
    const F4 s = (1.0f - waveAmount) * saw + waveAmount * square;
    // When no lane has a detuned saw, the second read is skipped for the whole batch.
    if (!anyDetuned)
        return s;
    F4 frac2;
    const I4 k = tableIndex(phase2, frac2);
    // The second saw is gathered one element at a time from fields 0 and 1 of each lane's record
    // at its second phase.
    const F4 here = {records[0][4 * k[0]], records[1][4 * k[1]], records[2][4 * k[2]], records[3][4 * k[3]]};
    const F4 next = {records[0][4 * k[0] + 1], records[1][4 * k[1] + 1], records[2][4 * k[2] + 1],
                     records[3][4 * k[3] + 1]};
    const F4 withDetuned = s + detuned * ((1.0f - frac2) * here + frac2 * next);
    // Lanes whose amount is zero or negative keep s. Only positively detuned lanes add the second
    // saw, even though anyDetuned made all four lanes read it.
    return detuned > 0.0f ? withDetuned : s;
}

// The filter's state, one lane per voice.
struct FilterLanes
{
    // Nine ladder values per voice, held as doubles in the same order as the rows of state.
    D4 y1, y2, y3, y4, x0, o1, o2, o3, x;
};
}

// The processor features are read once here, so the choice renderGroup makes for each batch is a
// flag test.
VoiceLanes::VoiceLanes() : tanhLanes(TanhLanes::available())
{
#if defined(__x86_64__)
    // Sets up the feature data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    avx2 = __builtin_cpu_supports("avx2");
#endif
}

// A voice joins the batch when it can render grouped and its two tables are one band's pair. A
// voice that must render alone first flushes the partial batch ahead of it, so additions into
// buffer keep voice order. For example, voices A and B (grouped), C (alone) and D (grouped) render
// as batch {A, B}, then C, then batch {D}.
void VoiceLanes::render(SimpleSynth* voices, int count, float* buffer, int frames)
{
    // With no frames there is nothing to add, and no voice state changes.
    if (frames <= 0)
        return;
    SimpleSynth* group[lanes];
    int inGroup = 0;
    for (int v = 0; v < count; ++v)
    {
        SimpleSynth& voice = voices[v];
        if (!voice.playing)
            continue;
        // bandOf gives -1 for a table pair that is not one band's; such voices render alone.
        if (voice.canRenderGrouped() && Wavetables::bandOf(voice.sawTable, voice.squareTable) >= 0)
        {
            group[inGroup++] = &voice;
            if (inGroup == lanes)
            {
                renderGroup(group, inGroup, buffer, frames);
                inGroup = 0;
            }
            continue;
        }
        if (inGroup > 0)
        {
            renderGroup(group, inGroup, buffer, frames);
            inGroup = 0;
        }
        voice.render(buffer, frames);
    }
    // A batch of one to three voices is left over. renderLanes fills its unused lanes with dead
    // values.
    if (inGroup > 0)
        renderGroup(group, inGroup, buffer, frames);
}

#if defined(__x86_64__)
// The same steps compiled for processors with AVX2, where the four-lane
// double vectors are one register each.
__attribute__((target("avx2"))) void VoiceLanes::renderGroupAvx2(SimpleSynth* const* group, int count,
                                                                 float* buffer, int frames)
{
    // renderLanes is always_inline, so its body is compiled again here with AVX2 enabled.
    renderLanes(group, count, buffer, frames);
}
#endif

void VoiceLanes::renderGroup(SimpleSynth* const* group, int count, float* buffer, int frames)
{
#if defined(__x86_64__)
    // avx2 is set only on x86-64 processors that report AVX2.
    if (avx2)
    {
        renderGroupAvx2(group, count, buffer, frames);
        return;
    }
#endif
    renderLanes(group, count, buffer, frames);
}

// Renders one batch of count voices, from 1 to lanes, into buffer. It runs chunks until the block
// ends or no lane is alive, then writes each real lane's state back.
inline __attribute__((always_inline)) void VoiceLanes::renderLanes(SimpleSynth* const* group, int count,
                                                                   float* buffer, int frames)
{
    // Per-lane constants of the block (SimpleSynth::blockTimes and the
    // parameters), and the lane state. Unused lanes are dead from the start
    // and hold harmless values.
    alignas(16) float total[lanes], attack[lanes], release[lanes], releaseStart[lanes];
    alignas(16) float filterAttack[lanes], filterRelease[lanes], filterReleaseStart[lanes];
    alignas(16) float attackShape[lanes], releaseShape[lanes], filterAttackShape[lanes], filterReleaseShape[lanes];
    alignas(16) float envAmount[lanes], base[lanes], envTime[lanes];
    alignas(16) int alive[lanes];
    alignas(32) double resonance[lanes];
    alignas(32) double state[9][lanes];
    alignas(16) float waveAmount[lanes], detuned[lanes], phase1[lanes], phase2[lanes];
    alignas(16) float increment1[lanes], increment2[lanes], distGain[lanes], level[lanes], velocity[lanes];
    const float* records[lanes];

    for (int l = 0; l < lanes; ++l)
    {
        // Lanes past count get alive 0, so they never step or add to the buffer. Their times of 1
        // keep the curve divisions away from zero.
        SimpleSynth* s = l < count ? group[l] : nullptr;
        if (!s)
        {
            total[l] = attack[l] = release[l] = releaseStart[l] = 1.0f;
            filterAttack[l] = filterRelease[l] = filterReleaseStart[l] = 1.0f;
            attackShape[l] = releaseShape[l] = filterAttackShape[l] = filterReleaseShape[l] = EnvelopeCurve::slowStart;
            envAmount[l] = base[l] = envTime[l] = 0.0f;
            alive[l] = 0;
            resonance[l] = 0.0;
            for (int k = 0; k < 9; ++k)
                state[k][l] = 0.0;
            waveAmount[l] = detuned[l] = phase1[l] = phase2[l] = increment1[l] = increment2[l] = 0.0f;
            distGain[l] = level[l] = velocity[l] = 0.0f;
            // Dead lanes still point at band 0, so the oscillator's loads, which run for all four
            // lanes, read a real table.
            records[l] = Wavetables::bandRecords(0);
            continue;
        }
        const SimpleSynth::BlockTimes t = s->blockTimes();
        total[l] = t.total;
        attack[l] = t.attack;
        release[l] = t.release;
        releaseStart[l] = t.releaseStart;
        filterAttack[l] = t.filterAttack;
        filterRelease[l] = t.filterRelease;
        filterReleaseStart[l] = t.filterReleaseStart;
        // The flags choose opposite shapes: a set attack flag gives slowStart, and a set release
        // flag gives fastStart.
        attackShape[l] = s->attackCurve ? EnvelopeCurve::slowStart : EnvelopeCurve::fastStart;
        releaseShape[l] = s->releaseCurve ? EnvelopeCurve::fastStart : EnvelopeCurve::slowStart;
        filterAttackShape[l] = s->filterAttackCurve ? EnvelopeCurve::slowStart : EnvelopeCurve::fastStart;
        filterReleaseShape[l] = s->filterReleaseCurve ? EnvelopeCurve::fastStart : EnvelopeCurve::slowStart;
        envAmount[l] = s->filterEnvAmount;
        base[l] = s->filterCutoff * 10975.0f;
        envTime[l] = s->envTime;
        // -1 is the true mask value. Live lanes can then be used directly in selects and
        // subtracted to count frames.
        alive[l] = -1;
        resonance[l] = static_cast<double>(s->filterRes);
        const SynthFilter& f = s->filter;
        // Row k of state holds field k of every voice, so each row loads as one D4.
        const double values[9] = {f.y1, f.y2, f.y3, f.y4, f.x0, f.o1, f.o2, f.o3, f.x};
        for (int k = 0; k < 9; ++k)
            state[k][l] = values[k];
        waveAmount[l] = s->waveAmount;
        detuned[l] = s->detunedSawAmount;
        phase1[l] = s->phase1;
        phase2[l] = s->phase2;
        // The increments as the voice caches them (the same expression).
        if (s->frequency1 != s->incFrequency1 || s->frequency2 != s->incFrequency2 ||
            s->glissFactor != s->incGliss || s->waverFactor != s->incWaver)
        {
            // Caching these inputs means the increments are worked out again only after frequency,
            // glide or wander factor changed.
            s->incFrequency1 = s->frequency1;
            s->incFrequency2 = s->frequency2;
            s->incGliss = s->glissFactor;
            s->incWaver = s->waverFactor;
            s->increment1 = 1024.0f * s->frequency1 * s->glissFactor * s->waverFactor / 44100.0f;
            s->increment2 = 1024.0f * s->frequency2 * s->glissFactor / 44100.0f;
        }
        increment1[l] = s->increment1;
        increment2[l] = s->increment2;
        distGain[l] = s->distGain;
        level[l] = s->level;
        velocity[l] = s->velocity;
        records[l] = Wavetables::bandRecords(Wavetables::bandOf(s->sawTable, s->squareTable));
        // A grouped voice has no start offset left: it begins on frame 0.
        s->waitingForOffset = false;
    }

    const F4 totalV = load(total), attackV = load(attack), releaseV = load(release);
    const F4 releaseStartV = load(releaseStart), filterAttackV = load(filterAttack);
    const F4 filterReleaseV = load(filterRelease), filterReleaseStartV = load(filterReleaseStart);
    const F4 attackShapeV = load(attackShape), releaseShapeV = load(releaseShape);
    const F4 filterAttackShapeV = load(filterAttackShape), filterReleaseShapeV = load(filterReleaseShape);
    const F4 envAmountV = load(envAmount), baseV = load(base);
    // The room above the base cutoff, used when the envelope amount is positive.
    const F4 baseSpanV = 11025.0f - baseV;
    D4 resonanceV;
    std::memcpy(&resonanceV, resonance, sizeof resonanceV);
    F4 envV = load(envTime);
    F4 phase1V = load(phase1), phase2V = load(phase2);
    const F4 increment1V = load(increment1), increment2V = load(increment2);
    const F4 waveAmountV = load(waveAmount), detunedV = load(detuned);
    const bool anyDetuned = detuned[0] > 0.0f || detuned[1] > 0.0f || detuned[2] > 0.0f || detuned[3] > 0.0f;
    I4 aliveV;
    std::memcpy(&aliveV, alive, sizeof aliveV);
    // Each lane's last rendered cutoff, used to set the voice's filter coefficients at the end of
    // the batch.
    float lastCutoff[lanes] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool renderedAny[lanes] = {false, false, false, false};

    // The loop stops early once no lane is alive, leaving the rest of the block untouched. For
    // example, 300 frames run as chunks of 128, 128 and 44.
    for (int from = 0; from < frames && any(aliveV); from += chunkFrames)
    {
        const int n = frames - from < chunkFrames ? frames - from : chunkFrames;

        // Envelope time: each live lane steps it and ends on the frame it
        // passes the note's length (that frame is not rendered).
        I4 renderedV = {0, 0, 0, 0};
        // Lanes alive when the chunk began. The segment tests use this mask because a lane that
        // ends within the chunk still renders its earlier frames.
        const I4 aliveAtStart = aliveV;
        for (int f = 0; f < n; ++f)
        {
            const F4 stepped = envV + frameTime;
            // A live lane steps. The step that takes it past total also clears its mask, so that
            // frame's time is stored but not counted. Later frames keep that time.
            envV = aliveV ? stepped : envV;
            aliveV = aliveV & ~(envV > totalV);
            // Subtracting -1 adds one, so a lane alive for 3 frames of 5 ends the chunk with
            // rendered 3.
            renderedV -= aliveV; // alive lanes are -1
            store(envTimes[f], envV);
        }
        int rendered[lanes];
        // most is the longest lane's frame count and least the shortest. Frames below least need
        // no masking per lane.
        int most = 0, least = n;
        for (int l = 0; l < lanes; ++l)
        {
            rendered[l] = renderedV[l];
            most = rendered[l] > most ? rendered[l] : most;
            least = rendered[l] < least ? rendered[l] : least;
        }
        // Every live lane ended on this chunk's first step.
        if (most == 0)
            break;

        // Which envelope segments any live lane is in during this chunk (the
        // time only grows): the curves are worked out only where needed.
        const I4 renderedNow = {rendered[0], rendered[1], rendered[2], rendered[3]};
        const F4 first = load(envTimes[0]);
        const I4 live = aliveAtStart;
        bool inAttack = false, inRelease = false, inFilterAttack = false, inFilterRelease = false;
        {
            alignas(16) float last[lanes];
            for (int l = 0; l < lanes; ++l)
                last[l] = rendered[l] > 0 ? envTimes[rendered[l] - 1][l] : first[l];
            const F4 lastV = load(last);
            // Testing first against the attack end and last against the release start covers every
            // frame in between.
            inAttack = any(live & (first < attackV));
            inRelease = any(live & (lastV > releaseStartV));
            inFilterAttack = any(live & (first < filterAttackV));
            inFilterRelease = any(live & (lastV > filterReleaseStartV));
        }
        for (int f = 0; f < most; ++f)
        {
            const F4 t = load(envTimes[f]);
            const F4 one = {1.0f, 1.0f, 1.0f, 1.0f};
            F4 rising = one, falling = one;
            // A curve is skipped when no live lane is in its segment, because the select below
            // would not pick it.
            if (inAttack)
                rising = curve(t / attackV, attackShapeV);
            if (inRelease)
                falling = 1.0f - curve((t - releaseStartV) / releaseV, releaseShapeV);
            // Below the attack end the amplitude follows the rising curve, up to releaseStart it
            // is full level, and after that it follows the falling curve. A time exactly at
            // releaseStart gives 1.
            const F4 a = t < attackV ? rising : (t <= releaseStartV ? one : falling);
            store(amplitudes[f], a);

            F4 filterRising = envAmountV, filterFalling = envAmountV;
            if (inFilterAttack)
                filterRising = envAmountV * curve(t / filterAttackV, filterAttackShapeV);
            if (inFilterRelease)
                filterFalling =
                    envAmountV * (1.0f - curve((t - filterReleaseStartV) / filterReleaseV, filterReleaseShapeV));
            const F4 e = t < filterAttackV ? filterRising : (t <= filterReleaseStartV ? envAmountV : filterFalling);
            // With e at 0 or above, the cutoff moves toward 11025 above base; with e negative, it
            // moves toward zero below base. With base 1000, e = 1 gives 11075 and e = -1 gives 50.
            const F4 up = baseV + e * baseSpanV + 50.0f;
            const F4 down = baseV + e * baseV + 50.0f;
            store(cutoffs[f], e >= 0.0f ? up : down);
        }

        // Oscillators: the signal is read at the phase before this frame's
        // step (Wavetables::read per lane); ended lanes keep their phases.
        for (int f = 0; f < most; ++f)
        {
            // Only lanes that render frame f advance. A phase past 1024 wraps once, so 1023.5 + 2
            // becomes 1.5.
            const I4 on = index(f) < renderedNow;
            // The signal is read before this frame's phase step.
            store(signals[f], oscillator(records, phase1V, phase2V, waveAmountV, detunedV, anyDetuned));
            const F4 next1 = phase1V + increment1V;
            const F4 next2 = phase2V + increment2V;
            phase1V = on ? (next1 > 1024.0f ? next1 - 1024.0f : next1) : phase1V;
            phase2V = on ? (next2 > 1024.0f ? next2 - 1024.0f : next2) : phase2V;
        }

        // Filters: coefficients from this frame's cutoff (SynthFilter::set),
        // then one step of the ladder (SynthFilter::process). Lanes that have
        // ended keep their state. Should any value stop being finite (the
        // scalar filter's guards would act), the chunk is done again by the
        // scalar filter itself.
        FilterLanes s;
        // Each chunk starts from state. state is overwritten only after the finite check, so the
        // scalar redo can start from the state the chunk began with.
        std::memcpy(&s.y1, state[0], sizeof(D4));
        std::memcpy(&s.y2, state[1], sizeof(D4));
        std::memcpy(&s.y3, state[2], sizeof(D4));
        std::memcpy(&s.y4, state[3], sizeof(D4));
        std::memcpy(&s.x0, state[4], sizeof(D4));
        std::memcpy(&s.o1, state[5], sizeof(D4));
        std::memcpy(&s.o2, state[6], sizeof(D4));
        std::memcpy(&s.o3, state[7], sizeof(D4));
        std::memcpy(&s.x, state[8], sizeof(D4));
        F4 finite = {0.0f, 0.0f, 0.0f, 0.0f}; // stays 0 while every output is a finite float
        const double sixth = static_cast<double>(0.16666667f);
        for (int f = 0; f < most; ++f)
        {
            D4 c = __builtin_convertvector(load(cutoffs[f]), D4);
            c = c < 50.0 ? 50.0 : c; // exactly where the float cutoff is below 50
            // For example, a cutoff of 11025 gives fr 0.5, p = 0.5 * 1.4 = 0.7 and k = 0.4.
            const D4 fr = 2.0 * c / 44100.0;
            const D4 p = fr * (1.8 - 0.8 * fr);
            const D4 k = 2.0 * p - 1.0;
            const D4 t = (1.0 - p) * 1.386249;
            const D4 r = resonanceV * (t * t + 12.0 + 6.0 * t) / (t * t + 12.0 - 6.0 * t);

            const D4 in = __builtin_convertvector(load(signals[f]), D4);
            // Feedback from the last stage, scaled by the resonance term, is subtracted from the
            // input. Each stage then mixes its input with the previous frame's input (x0, o1 to
            // o3) and feeds back its own previous output.
            const D4 x = in - r * s.y4;
            const D4 y1 = x * p + s.x0 * p - k * s.y1;
            const D4 y2 = y1 * p + s.o1 * p - k * s.y2;
            const D4 y3 = y2 * p + s.o2 * p - k * s.y3;
            D4 y4 = y3 * p + s.o3 * p - k * s.y4;
            y4 = y4 - y4 * y4 * y4 * sixth;
            // Below least every lane renders the frame, so the state updates without selects. With
            // lanes rendering 128, 128, 40 and 128 frames, frames 0 to 39 update directly and
            // later frames go through masks.
            if (f < least)
            {
                s.x = x;
                s.x0 = x;
                s.y1 = s.o1 = y1;
                s.y2 = s.o2 = y2;
                s.y3 = s.o3 = y3;
                s.y4 = y4;
            }
            else
            {
                // Lanes past their rendered count keep the state from after their last frame.
                const L4 on = widen(index(f) < renderedNow);
                s.x = on ? x : s.x;
                s.x0 = on ? x : s.x0;
                s.y1 = on ? y1 : s.y1;
                s.o1 = on ? y1 : s.o1;
                s.y2 = on ? y2 : s.y2;
                s.o2 = on ? y2 : s.o2;
                s.y3 = on ? y3 : s.y3;
                s.o3 = on ? y3 : s.o3;
                s.y4 = on ? y4 : s.y4;
            }
            // A value that stops being finite anywhere in the ladder makes
            // the last stage infinite or NaN in the same frame, and one too
            // large for a float is infinite as a float: either turns the
            // sum into NaN (the scalar filter's guards would have acted).
            const F4 out = __builtin_convertvector(s.y4, F4);
            // Zero times a finite value is plus or minus zero and leaves the sum at zero. Zero
            // times an infinity or a NaN is NaN, which stays NaN in every later sum.
            finite += out * 0.0f;
            store(filtered[f], out);
        }
        if (finite[0] != 0.0f || finite[1] != 0.0f || finite[2] != 0.0f || finite[3] != 0.0f)
        {
            // Rare: redo the chunk with the scalar filter from its untouched state.
            for (int l = 0; l < count; ++l)
            {
                // The redo covers only real lanes and only each lane's rendered frames, using
                // SynthFilter::set and process. Its results replace both the lane's filtered
                // values and its state.
                SynthFilter& filter = group[l]->filter;
                filter.y1 = state[0][l];
                filter.y2 = state[1][l];
                filter.y3 = state[2][l];
                filter.y4 = state[3][l];
                filter.x0 = state[4][l];
                filter.o1 = state[5][l];
                filter.o2 = state[6][l];
                filter.o3 = state[7][l];
                filter.x = state[8][l];
                for (int f = 0; f < rendered[l]; ++f)
                {
                    filter.set(cutoffs[f][l], group[l]->filterRes);
                    filtered[f][l] = filter.process(signals[f][l]);
                }
                const double values[9] = {filter.y1, filter.y2, filter.y3, filter.y4, filter.x0,
                                          filter.o1, filter.o2, filter.o3, filter.x};
                for (int k = 0; k < 9; ++k)
                    state[k][l] = values[k];
            }
        }
        else
        {
            // All outputs were finite, so the vector state becomes the starting state of the next
            // chunk.
            std::memcpy(state[0], &s.y1, sizeof(D4));
            std::memcpy(state[1], &s.y2, sizeof(D4));
            std::memcpy(state[2], &s.y3, sizeof(D4));
            std::memcpy(state[3], &s.y4, sizeof(D4));
            std::memcpy(state[4], &s.x0, sizeof(D4));
            std::memcpy(state[5], &s.o1, sizeof(D4));
            std::memcpy(state[6], &s.o2, sizeof(D4));
            std::memcpy(state[7], &s.o3, sizeof(D4));
            std::memcpy(state[8], &s.x, sizeof(D4));
        }
        for (int l = 0; l < lanes; ++l)
        {
            if (rendered[l] > 0)
            {
                // A lane that renders no frame in this chunk keeps its earlier lastCutoff.
                lastCutoff[l] = cutoffs[rendered[l] - 1][l];
                renderedAny[l] = true;
            }
        }

        // Distortion and level, then the voices added to each frame in
        // voice order.
        const F4 distGainV = load(distGain), levelV = load(level), velocityV = load(velocity);
        // The distortion gain is applied before the tanh. The frame-major rows are one contiguous
        // run of most * lanes values. Ended lanes' values are processed too, but they are never
        // mixed.
        for (int f = 0; f < most; ++f)
            store(filtered[f], distGainV * load(filtered[f]));
        TanhLanes::apply(filtered[0], filtered[0], most * lanes, tanhLanes);
        for (int f = 0; f < most; ++f)
        {
            // The factors are multiplied left to right in this order, which fixes the rounding.
            const F4 v = load(filtered[f]) * load(amplitudes[f]) * levelV * 0.25f * velocityV;
            float* frame = buffer + 2 * (from + f);
            float left = frame[0], right = frame[1];
            // The fast path applies when all four lanes are real and render this frame. It adds
            // the lanes in voice order, each to left and right.
            if (f < least && count == lanes)
            {
                left += v[0];
                right += v[0];
                left += v[1];
                right += v[1];
                left += v[2];
                right += v[2];
                left += v[3];
                right += v[3];
            }
            else
            {
                // Otherwise only real lanes that render frame f add. With count 3, lane 3 never
                // adds.
                for (int l = 0; l < count; ++l)
                {
                    if (f < rendered[l])
                    {
                        left += v[l];
                        right += v[l];
                    }
                }
            }
            frame[0] = left;
            frame[1] = right;
        }
    }

    // Only real lanes write back. A lane whose mask cleared has passed its note length and stops
    // playing.
    for (int l = 0; l < count; ++l)
    {
        SimpleSynth* s = group[l];
        // This is the lane's last stepped time, which is past total for a lane that ended.
        s->envTime = envV[l];
        if (!aliveV[l])
            s->playing = false;
        s->phase1 = phase1V[l];
        s->phase2 = phase2V[l];
        SynthFilter& f = s->filter;
        // A lane that rendered no frame in this block keeps its earlier filter coefficients.
        if (renderedAny[l])
            f.set(lastCutoff[l], s->filterRes); // what its last frame left in the filter
        f.y1 = state[0][l];
        f.y2 = state[1][l];
        f.y3 = state[2][l];
        f.y4 = state[3][l];
        f.x0 = state[4][l];
        f.o1 = state[5][l];
        f.o2 = state[6][l];
        f.o3 = state[7][l];
        f.x = state[8][l];
    }
}
