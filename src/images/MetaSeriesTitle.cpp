/*
 * Wraps the compiled-in MetaSeriesTitle PNG as a single image named MetaSeriesTitle.
 */
#include "src/images/MetaSeriesTitle.h"

#include "src/images/EmbeddedPngs.h"

MetaSeriesTitle::MetaSeriesTitle() : SingleImage(kelvaraPngMetaSeriesTitle, kelvaraPngMetaSeriesTitleSize) {}

std::wstring MetaSeriesTitle::getName() const
{
    return L"MetaSeriesTitle";
}
