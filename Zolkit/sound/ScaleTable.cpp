/*
 * Turns each 12-entry semitone mask into a list of intervals, kept in a map by scale name, and
 * keeps a separate list of names that random choices draw from. The constructor loads the sixty
 * built-in masks through addScale, so both start with the same names in table order. fillNotes
 * walks a scale's intervals upward from a root note number and reads each note's frequency out of
 * noteFrequencies. A name is usable only when its interval list is not empty; setNames can leave
 * names in the choice list that the map lacks, and the random choice passes over them.
 */
#include "Zolkit/sound/ScaleTable.h"

#include "Zolkit/Random.h"

// 440 * 2^((n - 69) / 12), rounded to single precision.
const float noteFrequencies[128] = {
    8.17579937f, 8.66195679f, 9.17702389f, 9.72271824f, 10.3008614f, 10.9133825f,
    11.5623255f, 12.2498569f, 12.9782715f, 13.75f, 14.5676174f, 15.4338531f,
    16.3515987f, 17.3239136f, 18.3540478f, 19.4454365f, 20.6017227f, 21.8267651f,
    23.124651f, 24.4997139f, 25.956543f, 27.5f, 29.1352348f, 30.8677063f,
    32.7031975f, 34.6478271f, 36.7080956f, 38.890873f, 41.2034454f, 43.6535301f,
    46.2493019f, 48.9994278f, 51.9130859f, 55.0f, 58.2704697f, 61.7354126f,
    65.406395f, 69.2956543f, 73.4161911f, 77.7817459f, 82.4068909f, 87.3070602f,
    92.4986038f, 97.9988556f, 103.826172f, 110.0f, 116.540939f, 123.470825f,
    130.81279f, 138.591309f, 146.832382f, 155.563492f, 164.813782f, 174.61412f,
    184.997208f, 195.997711f, 207.652344f, 220.0f, 233.081879f, 246.94165f,
    261.62558f, 277.182617f, 293.664764f, 311.126984f, 329.627563f, 349.228241f,
    369.994415f, 391.995422f, 415.304688f, 440.0f, 466.163757f, 493.883301f,
    523.25116f, 554.365234f, 587.329529f, 622.253967f, 659.255127f, 698.456482f,
    739.988831f, 783.990845f, 830.609375f, 880.0f, 932.327515f, 987.766602f,
    1046.50232f, 1108.73047f, 1174.65906f, 1244.50793f, 1318.51025f, 1396.91296f,
    1479.97766f, 1567.98169f, 1661.21875f, 1760.0f, 1864.65503f, 1975.5332f,
    2093.00464f, 2217.46094f, 2349.31812f, 2489.01587f, 2637.02051f, 2793.82593f,
    2959.95532f, 3135.96338f, 3322.4375f, 3520.0f, 3729.31006f, 3951.06641f,
    4186.00928f, 4434.92188f, 4698.63623f, 4978.03174f, 5274.04102f, 5587.65186f,
    5919.91064f, 6271.92676f, 6644.875f, 7040.0f, 7458.62012f, 7902.13281f,
    8372.01855f, 8869.84375f, 9397.27246f, 9956.06348f, 10548.082f, 11175.3037f,
    11839.8213f, 12543.8535f,
};

namespace
{
// One built-in scale: its name and the mask that addScale turns into intervals.
struct ScaleMask
{
    const wchar_t* name;
    int mask[12]; // semitones from the root (left) to the major seventh
};

// Every mask here has entry 0 set, so each scale's intervals add up to 12 and the pattern repeats
// exactly every octave.
const ScaleMask builtInScales[] = {
        {L"Chromatic", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {L"Spanish", {1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0}},
        {L"Flamenco", {1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0}},
        {L"Symmetrical", {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
        {L"Diminished", {1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1}},
        {L"Wholetone", {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
        {L"Augmented", {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}},
        {L"3Semitone", {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {L"4Semitone", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {L"UltraLocrian", {1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0}},
        {L"SuperLocrian", {1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0}},
        {L"Indian", {1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0}},
        {L"Locrian", {1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0}},
        {L"Phrygian", {1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0}},
        {L"NeapolitanMajor", {1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1}},
        {L"Blues", {1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0}},
        {L"Javanese", {1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0}},
        {L"NeapolitanMinor", {1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {L"Todi", {1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1}},
        {L"Persian", {1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1}},
        {L"Oriental", {1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0}},
        {L"PhrygianMajor", {1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0}},
        {L"DoubleHarmonic", {1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1}},
        {L"Marva", {1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 1}},
        {L"Enigmatic", {1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1}},
        {L"LocrianNatural2nd", {1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0}},
        {L"NaturalMinor", {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0}},
        {L"HarmonicMinor", {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1}},
        {L"Dorian", {1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0}},
        {L"MelodicMinorAsc", {1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {L"MelodicMinorDesc", {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0}},
        {L"HungarianGypsy", {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0}},
        {L"HungarianMinor", {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1}},
        {L"Romanian", {1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0}},
        {L"LocrianMajor", {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0}},
        {L"Hindu", {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0}},
        {L"Ethiopian", {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1}},
        {L"Mixolydian", {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0}},
        {L"Major", {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1}},
        {L"MajorBebop", {1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1}},
        {L"MinorBebop", {1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0}},
        {L"MixolydianAugmented", {1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0}},
        {L"HarmonicMajor", {1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1}},
        {L"LydianMinor", {1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0}},
        {L"LydianDominant", {1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0}},
        {L"Lydian", {1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1}},
        {L"LydianAugmented", {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1}},
        {L"LydianWholetone", {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1}},
        {L"RockNRoll", {1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0}},
        {L"HungarianMajor", {1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
        {L"Balinese", {1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0}},
        {L"Pelog", {1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0}},
        {L"Iwato", {1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0}},
        {L"Japanese", {1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0}},
        {L"Insen", {1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
        {L"Hirajoshi", {1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0}},
        {L"PentatonicMajor", {1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0}},
        {L"Egyptian", {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
        {L"PentatonicMinor", {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0}},
        {L"Chinese", {1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1}},
};
}

ScaleTable::ScaleTable()
{
    for (const ScaleMask& s : builtInScales)
        addScale(s.name, s.mask);
}

// Intervals run between consecutive set entries, then one more interval back to the root an octave
// up. For Major, set entries 0, 2, 4, 5, 7, 9, 11 give 2, 2, 1, 2, 2, 2, and then 12 - 11 = 1. The
// intervals add up to 12 minus the first set index, so they span an octave only when entry 0 is
// set.
void ScaleTable::addScale(const std::wstring& name, const int mask[12])
{
    names.push_back(name);
    std::vector<int> steps;
    int previous = -1;
    for (int i = 0; i < 12; ++i)
    {
        if (mask[i] > 0)
        {
            if (previous >= 0)
                steps.push_back(i - previous);
            previous = i;
        }
    }
    // An all-zero mask leaves previous at -1 and stores an empty list, which isUsable rejects.
    if (previous >= 0)
        steps.push_back(12 - previous); // closes the octave
    // Adding a name a second time appends it to the choice list again and replaces its intervals
    // here.
    scales[name] = steps;
}

const std::vector<int>& ScaleTable::getScale(const std::wstring& name) const
{
    // A static empty list, because a reference to a local would not outlive the call.
    static const std::vector<int> none;
    auto it = scales.find(name);
    return it == scales.end() ? none : it->second;
}

// Only the choice list changes and the map of intervals stays as it is, so the list may hold names
// that getScale does not know.
int ScaleTable::setNames(const std::vector<std::wstring>& list)
{
    names = list;
    return static_cast<int>(names.size());
}

bool ScaleTable::isUsable(const std::wstring& name) const
{
    // A scale without steps would never advance through the notes.
    return !getScale(name).empty();
}

// An empty choice list, or one holding only name and unusable names, gives false.
bool ScaleTable::canPickOtherThan(const std::wstring& name) const
{
    for (const std::wstring& n : names)
        if (n != name && isUsable(n))
            return true;
    return false;
}

void ScaleTable::fillNotes(std::vector<float>& notes, int rootNote, int octaves, std::wstring& scaleName)
{
    // The random pick below writes the chosen name back into scaleName, so the caller learns which
    // scale was used.
    if (!isUsable(scaleName))
    {
        if (names.empty())
            return; // nothing to choose from: no notes
        const int count = static_cast<int>(names.size());
        const int drawn = Random::instance().nextInt(count);
        // A listed name without a usable scale falls through to the next
        // usable one in the list.
        int chosen = -1;
        // Starting at the drawn index, the search wraps round the list once, so it finds a usable
        // name whenever the list holds one.
        for (int i = 0; i < count && chosen < 0; ++i)
            if (isUsable(names[(drawn + i) % count]))
                chosen = (drawn + i) % count;
        // No listed name is usable: notes and scaleName stay as they were.
        if (chosen < 0)
            return;
        scaleName = names[chosen];
    }

    const std::vector<int>& steps = getScale(scaleName);
    // Computed in long long so that a large octave count cannot overflow, and the + 1 takes in the
    // top root. For root 60 and one octave of Major, end is 73, and notes 60, 62, 64, 65, 67, 69,
    // 71 and 72 are added before n reaches 74. Zero octaves gives the root alone; a negative count
    // gives nothing.
    const long long end = static_cast<long long>(rootNote) + 12LL * octaves + 1;
    size_t k = 0;
    for (int n = rootNote; n < end; )
    {
        if (n > 127)
            break; // past the table: the rest is ignored
        // A negative note is stepped over but not added, so root -5 with Chromatic starts adding
        // at note 0.
        if (n >= 0)
            notes.push_back(noteFrequencies[n]);
        // steps is not empty here because the scale passed isUsable, and every interval is at
        // least 1, so n keeps rising and the loop ends.
        n += steps[k];
        k += 1;
        // After the last interval the pattern starts again from the first, one octave higher when
        // entry 0 of the mask is set.
        if (k == steps.size())
            k = 0;
    }
}
