/*
 * Checks ScaleTable: its sixty named scales and their semitone steps, the equal-tempered note
 * frequency table, how fillNotes builds frequency lists from a root, and how an empty or unknown
 * name is replaced by a random pick from the names list. Picks go through Random, so
 * ScopedRandomCounter fixes the counter and the expected choice is worked out from the same hash.
 * Further cases show how setNames narrows the random choice, how scales without steps are skipped
 * and when canPickOtherThan reports that a change is possible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Zolkit/sound/ScaleTable.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// One expected row: a scale name and its semitone steps, which must add up to one octave of 12.
struct ExpectedScale
{
    const wchar_t* name;
    std::vector<int> steps;
};

// The sixty scales in the order the table offers them, with their steps.
const std::vector<ExpectedScale> expectedScales = {
    {L"Chromatic", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {L"Spanish", {1, 2, 1, 1, 1, 2, 2, 2}},
    {L"Flamenco", {1, 2, 1, 1, 2, 1, 2, 2}},
    {L"Symmetrical", {1, 2, 1, 2, 1, 2, 1, 2}},
    {L"Diminished", {2, 1, 2, 1, 2, 1, 2, 1}},
    {L"Wholetone", {2, 2, 2, 2, 2, 2}},
    {L"Augmented", {3, 1, 3, 1, 3, 1}},
    {L"3Semitone", {3, 3, 3, 3}},
    {L"4Semitone", {4, 4, 4}},
    {L"UltraLocrian", {1, 2, 1, 2, 2, 1, 3}},
    {L"SuperLocrian", {1, 2, 1, 2, 2, 2, 2}},
    {L"Indian", {1, 2, 1, 3, 1, 2, 2}},
    {L"Locrian", {1, 2, 2, 1, 2, 2, 2}},
    {L"Phrygian", {1, 2, 2, 2, 1, 2, 2}},
    {L"NeapolitanMajor", {1, 2, 2, 2, 1, 3, 1}},
    {L"Blues", {3, 2, 1, 1, 3, 2}},
    {L"Javanese", {1, 2, 2, 2, 2, 1, 2}},
    {L"NeapolitanMinor", {1, 2, 2, 2, 2, 2, 1}},
    {L"Todi", {1, 2, 3, 1, 1, 3, 1}},
    {L"Persian", {1, 3, 1, 1, 2, 3, 1}},
    {L"Oriental", {1, 3, 1, 1, 3, 1, 2}},
    {L"PhrygianMajor", {1, 3, 1, 2, 1, 2, 2}},
    {L"DoubleHarmonic", {1, 3, 1, 2, 1, 3, 1}},
    {L"Marva", {1, 3, 2, 1, 2, 2, 1}},
    {L"Enigmatic", {1, 3, 2, 2, 2, 1, 1}},
    {L"LocrianNatural2nd", {2, 1, 2, 1, 2, 2, 2}},
    {L"NaturalMinor", {2, 1, 2, 2, 1, 2, 2}},
    {L"HarmonicMinor", {2, 1, 2, 2, 1, 3, 1}},
    {L"Dorian", {2, 1, 2, 2, 2, 1, 2}},
    {L"MelodicMinorAsc", {2, 1, 2, 2, 2, 2, 1}},
    {L"MelodicMinorDesc", {2, 1, 2, 2, 1, 2, 2}},
    {L"HungarianGypsy", {2, 1, 3, 1, 1, 2, 2}},
    {L"HungarianMinor", {2, 1, 3, 1, 1, 3, 1}},
    {L"Romanian", {2, 1, 3, 1, 2, 1, 2}},
    {L"LocrianMajor", {2, 2, 1, 1, 2, 2, 2}},
    {L"Hindu", {2, 2, 1, 2, 1, 2, 2}},
    {L"Ethiopian", {2, 2, 1, 2, 1, 3, 1}},
    {L"Mixolydian", {2, 2, 1, 2, 2, 1, 2}},
    {L"Major", {2, 2, 1, 2, 2, 2, 1}},
    {L"MajorBebop", {2, 2, 1, 2, 1, 1, 2, 1}},
    {L"MinorBebop", {2, 1, 1, 1, 2, 2, 1, 2}},
    {L"MixolydianAugmented", {2, 2, 1, 3, 1, 1, 2}},
    {L"HarmonicMajor", {2, 2, 1, 3, 1, 2, 1}},
    {L"LydianMinor", {2, 2, 2, 1, 1, 2, 2}},
    {L"LydianDominant", {2, 2, 2, 1, 2, 1, 2}},
    {L"Lydian", {2, 2, 2, 1, 2, 2, 1}},
    {L"LydianAugmented", {2, 2, 2, 2, 2, 1, 1}},
    {L"LydianWholetone", {2, 2, 2, 2, 2, 1, 1}},
    {L"RockNRoll", {3, 1, 1, 2, 2, 1, 2}},
    {L"HungarianMajor", {3, 1, 2, 1, 2, 1, 2}},
    {L"Balinese", {1, 2, 4, 1, 4}},
    {L"Pelog", {1, 2, 4, 3, 2}},
    {L"Iwato", {1, 4, 1, 4, 2}},
    {L"Japanese", {1, 4, 2, 1, 4}},
    {L"Insen", {1, 4, 2, 3, 2}},
    {L"Hirajoshi", {2, 1, 4, 1, 4}},
    {L"PentatonicMajor", {2, 2, 3, 2, 3}},
    {L"Egyptian", {2, 3, 2, 3, 2}},
    {L"PentatonicMinor", {3, 2, 2, 3, 2}},
    {L"Chinese", {4, 2, 1, 4, 1}},
};

// Turns note numbers into the frequencies fillNotes is expected to append, by indexing
// noteFrequencies.
std::vector<float> notesOf(const std::vector<int>& noteNumbers)
{
    std::vector<float> f;
    for (int n : noteNumbers)
        f.push_back(noteFrequencies[n]);
    return f;
}

// Inclusive of last: range(59, 95, 4) gives the ten notes 59, 63, … 95.
std::vector<int> range(int first, int last, int step)
{
    std::vector<int> r;
    for (int n = first; n <= last; n += step)
        r.push_back(n);
    return r;
}
}

TEST(ScaleTable, HoldsTheSixtyScalesInOrderWithTheirSteps)
{
    ScaleTable table;
    ASSERT_EQ(table.getNames().size(), expectedScales.size());
    for (size_t i = 0; i < expectedScales.size(); ++i)
    {
        const ExpectedScale& e = expectedScales[i];
        EXPECT_EQ(table.getNames()[i], e.name) << "position " << i;
        EXPECT_EQ(table.getScale(e.name), e.steps) << "scale " << i;
        int sum = 0;
        for (int s : e.steps)
            sum += s;
        EXPECT_EQ(sum, 12);
    }
    // Names are case-sensitive.
    EXPECT_TRUE(table.getScale(L"major").empty());
}

TEST(ScaleTable, NoteFrequenciesAreEqualTempered)
{
    EXPECT_NEAR(noteFrequencies[0], 8.1758f, 0.0001f);
    EXPECT_NEAR(noteFrequencies[60], 261.63f, 0.005f);
    EXPECT_EQ(noteFrequencies[69], 440.0f);
    // Note 57 is an octave below 69, so exactly half of 440.
    EXPECT_EQ(noteFrequencies[57], 220.0f);
    EXPECT_NEAR(noteFrequencies[127], 12543.85f, 0.01f);
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(noteFrequencies[n], static_cast<float>(440.0 * std::pow(2.0, (n - 69) / 12.0))) << "note " << n;
}

TEST(ScaleTable, FillNotesRunsFromTheRootToTheTopOctave)
{
    struct Case
    {
        const wchar_t* scale;
        int root;
        int octaves;
        std::vector<int> noteNumbers;
    };
    // Notes run from the root to root + 12 × octaves inclusive, following the scale's steps in
    // each octave: Chromatic from 36 over two octaves gives 36..60, 25 notes, and Blues from 40
    // steps 3, 2, 1, 1, 3, 2 through 43, 45, 46, 47, 50, 52. Wholetone from 118 would reach 128
    // next, past the last note 127, so it stops at 126.
    const std::vector<Case> cases = {
        {L"Chromatic", 36, 2, range(36, 60, 1)},
        {L"4Semitone", 59, 3, range(59, 95, 4)},
        {L"Major", 36, 2, {36, 38, 40, 41, 43, 45, 47, 48, 50, 52, 53, 55, 57, 59, 60}},
        {L"Blues", 40, 1, {40, 43, 45, 46, 47, 50, 52}},
        // Past the top of the table the rest is left out.
        {L"Chromatic", 120, 1, range(120, 127, 1)},
        {L"Wholetone", 118, 2, {118, 120, 122, 124, 126}},
    };
    ScaleTable table;
    for (const Case& c : cases)
    {
        std::vector<float> notes;
        std::wstring name = c.scale;
        table.fillNotes(notes, c.root, c.octaves, name);
        // A known name comes back unchanged.
        EXPECT_EQ(name, c.scale);
        EXPECT_EQ(notes, notesOf(c.noteNumbers)) << "scale " << std::string(name.begin(), name.end());
    }

    // The list is appended to, not replaced.
    std::vector<float> notes;
    std::wstring name = L"4Semitone";
    table.fillNotes(notes, 59, 3, name);
    table.fillNotes(notes, 59, 3, name);
    std::vector<int> twice = range(59, 95, 4);
    std::vector<int> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(notes, notesOf(twice));
}

TEST(ScaleTable, EmptyOrUnknownNameIsReplacedByARandomListedScale)
{
    ScaleTable table;
    // nextInt(60) of the draw after the counter picks the scale.
    for (int counter : {0, 1234, 99999})
    {
        for (const std::wstring& asked : {std::wstring(), std::wstring(L"major")})
        {
            // The counter is reset inside the inner loop, so the empty name and the unknown name
            // draw the same value and must land on the same scale.
            ScopedRandomCounter rc(counter);
            const float u = Random::hashToFloat(counter + 1);
            // The expected pick mirrors nextInt(60): u scaled by 60 − 0.0001 and truncated, so u =
            // 1 gives 59 (Chinese) and u = 0 gives 0 (Chromatic).
            const int index = static_cast<int>(static_cast<double>(u) * (60.0 - static_cast<double>(0.0001f)));
            std::wstring name = asked;
            std::vector<float> notes;
            table.fillNotes(notes, 48, 1, name);
            EXPECT_EQ(name, expectedScales[index].name);
            std::vector<float> direct;
            std::wstring copy = name;
            table.fillNotes(direct, 48, 1, copy);
            EXPECT_EQ(notes, direct);
            // One octave from 48 ends at 60, well under 127, so the list holds one note per step
            // plus the closing octave.
            EXPECT_EQ(notes.size(), table.getScale(name).size() + 1);
        }
    }
    // Asking for an unknown scale did not add one.
    EXPECT_TRUE(table.getScale(L"major").empty());
    // No counter is fixed here, so only the change of name and a non-empty list are checked, not
    // which scale was chosen.
    std::wstring name = L"major";
    std::vector<float> notes;
    table.fillNotes(notes, 48, 1, name);
    EXPECT_NE(name, L"major");
    EXPECT_FALSE(notes.empty());
}

TEST(ScaleTable, RandomChoicesComeFromTheNamesListOnly)
{
    ScaleTable table;
    const std::vector<std::wstring> eleven = {L"Locrian", L"Major", L"Chinese", L"Lydian",
                                              L"MelodicMinorAsc", L"Mixolydian", L"MelodicMinorDesc",
                                              L"Phrygian", L"PentatonicMinor", L"PentatonicMajor",
                                              L"NaturalMinor"};
    // setNames reports how many names it took.
    EXPECT_EQ(table.setNames(eleven), 11);
    std::set<std::wstring> seen;
    ScopedRandomCounter rc(42);
    // With the counter fixed at 42, the 500 draws hit each of the eleven names and no other.
    for (int i = 0; i < 500; ++i)
    {
        std::wstring name;
        std::vector<float> notes;
        table.fillNotes(notes, 36, 2, name);
        seen.insert(name);
    }
    EXPECT_EQ(seen, std::set<std::wstring>(eleven.begin(), eleven.end()));

    // A scale left out of the list is still there by name.
    std::wstring blues = L"Blues";
    std::vector<float> notes;
    table.fillNotes(notes, 36, 1, blues);
    EXPECT_EQ(blues, L"Blues");
    // Blues has six steps, so one octave gives seven notes.
    EXPECT_EQ(notes.size(), 7u);
}

TEST(ScaleTable, ScalesWithoutStepsAreNeverPlayed)
{
    ScaleTable table;
    const int silent[12] = {0};
    // Twelve zero steps go in, but the stored scale comes back with none.
    table.addScale(L"Silent", silent);
    EXPECT_TRUE(table.getScale(L"Silent").empty());

    // Only the empty scale to choose from: no notes, no endless loop.
    table.setNames({L"Silent"});
    // A list whose only entry has no steps offers nothing to pick.
    EXPECT_FALSE(table.canPickOtherThan(L""));
    std::wstring name;
    std::vector<float> notes;
    // Neither the random pick here nor the request by name below produces any notes.
    table.fillNotes(notes, 36, 2, name);
    EXPECT_TRUE(notes.empty());
    name = L"Silent";
    table.fillNotes(notes, 36, 2, name);
    EXPECT_TRUE(notes.empty());

    // Listed beside a real scale, the real one is played every time.
    table.setNames({L"Silent", L"Major"});
    // The fixed counter makes the fifty draws repeatable; each must skip Silent and land on Major,
    // eight notes for one octave, seven steps plus the top.
    ScopedRandomCounter rc(7);
    for (int i = 0; i < 50; ++i)
    {
        std::wstring n;
        std::vector<float> ns;
        table.fillNotes(ns, 36, 1, n);
        EXPECT_EQ(n, L"Major");
        EXPECT_EQ(ns.size(), 8u);
    }

    // Nothing to choose at all leaves notes and name alone.
    table.setNames({});
    std::wstring none = L"nope";
    std::vector<float> empty;
    table.fillNotes(empty, 36, 1, none);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(none, L"nope");
}

TEST(ScaleTable, CanPickOtherThanTellsWhetherAChangeOfScaleIsPossible)
{
    ScaleTable table;
    EXPECT_TRUE(table.canPickOtherThan(L"Major"));
    table.setNames({L"Major"});
    EXPECT_FALSE(table.canPickOtherThan(L"Major"));
    // Blues is not listed, yet Major differs from it, so a change is possible.
    EXPECT_TRUE(table.canPickOtherThan(L"Blues"));
    // A duplicated name still counts as one choice.
    table.setNames({L"Major", L"Major"});
    EXPECT_FALSE(table.canPickOtherThan(L"Major"));
    table.setNames({L"Major", L"Dorian"});
    EXPECT_TRUE(table.canPickOtherThan(L"Major"));
}
