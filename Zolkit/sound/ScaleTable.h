#pragma once
// Sixty named musical scales as step patterns, turned into lists of
// equal-tempered frequencies. Used on the main thread only.

#include <map>
#include <string>
#include <vector>

// Equal temperament, note 69 = 440 Hz, indexed by note number 0 to 127.
extern const float noteFrequencies[128];

class ScaleTable
{
public:
    ScaleTable();

    // Appends name to the random-choice list and stores the steps of the
    // 12-entry semitone mask (an entry > 0 belongs to the scale).
    void addScale(const std::wstring& name, const int mask[12]);

    // The steps of a scale; an unknown name gives an empty list (and adds
    // no entry).
    const std::vector<int>& getScale(const std::wstring& name) const;

    // Replaces the random-choice list; returns the new count.
    int setNames(const std::vector<std::wstring>& list);
    const std::vector<std::wstring>& getNames() const { return names; }

    // True when a random choice can give a usable scale other than `name`;
    // a caller that draws until the name changes stops when this is false.
    bool canPickOtherThan(const std::wstring& name) const;

    // Appends the frequencies of scaleName from rootNote up to and including
    // the root `octaves` octaves higher. An empty or unknown scaleName is
    // replaced by a random one from the names list first.
    void fillNotes(std::vector<float>& notes, int rootNote, int octaves, std::wstring& scaleName);

private:
    bool isUsable(const std::wstring& name) const;

    std::map<std::wstring, std::vector<int>> scales;
    std::vector<std::wstring> names;
};
