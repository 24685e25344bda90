#include "Zolkit/sound/ScaleTable.h"

const float noteFrequencies[128] = {};

ScaleTable::ScaleTable() {}
void ScaleTable::addScale(const std::wstring&, const int*) {}
const std::vector<int>& ScaleTable::getScale(const std::wstring&) const
{
    static const std::vector<int> none;
    return none;
}
int ScaleTable::setNames(const std::vector<std::wstring>& list)
{
    names = list;
    return static_cast<int>(names.size());
}
bool ScaleTable::canPickOtherThan(const std::wstring&) const { return false; }
void ScaleTable::fillNotes(std::vector<float>&, int, int, std::wstring&) {}
bool ScaleTable::isUsable(const std::wstring&) const { return false; }
