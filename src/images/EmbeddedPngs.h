/*
 * Declares the compiled-in PNG data as pairs: a byte array and a companion Size int with a
 * matching name. Each image class passes its pair to its base constructor, SingleImage for
 * pictures and TextureAtlas for atlases. Only declarations live here, so renaming an array means
 * changing the class that uses it too.
 */
#pragma once
// The PNG files compiled into the program: art/*.svg rendered at build time
// (cmake/images.cmake). Each is 8-bit RGBA.

extern const unsigned char kelvaraPngControls[];
extern const int kelvaraPngControlsSize;
extern const unsigned char kelvaraPngKelvaraBallTitleShot[];
extern const int kelvaraPngKelvaraBallTitleShotSize;
extern const unsigned char kelvaraPngKelvaraCollectTitleShot[];
extern const int kelvaraPngKelvaraCollectTitleShotSize;
extern const unsigned char kelvaraPngKelvaraFightTitleShot[];
extern const int kelvaraPngKelvaraFightTitleShotSize;
extern const unsigned char kelvaraPngKelvaraRaceTitleShot[];
extern const int kelvaraPngKelvaraRaceTitleShotSize;
extern const unsigned char kelvaraPngKelvaraScrambleTitleShot[];
extern const int kelvaraPngKelvaraScrambleTitleShotSize;
extern const unsigned char kelvaraPngKelvaraSumoTitleShot[];
extern const int kelvaraPngKelvaraSumoTitleShotSize;
extern const unsigned char kelvaraPngKelvaraSwarmTitleShot[];
extern const int kelvaraPngKelvaraSwarmTitleShotSize;
extern const unsigned char kelvaraPngMetaSeriesTitle[];
extern const int kelvaraPngMetaSeriesTitleSize;
extern const unsigned char kelvaraPngMetaSeriesTitleShot[];
extern const int kelvaraPngMetaSeriesTitleShotSize;
extern const unsigned char kelvaraPngMetaSolarTitleShot[];
extern const int kelvaraPngMetaSolarTitleShotSize;
// The four atlas images follow, used by MainAtlas, SolarSystemAtlas, SunRingsAtlas and TitleAtlas.
extern const unsigned char kelvaraPngMainAtlas[];
extern const int kelvaraPngMainAtlasSize;
extern const unsigned char kelvaraPngSolarSystemAtlas[];
extern const int kelvaraPngSolarSystemAtlasSize;
extern const unsigned char kelvaraPngSunRingsAtlas[];
extern const int kelvaraPngSunRingsAtlasSize;
extern const unsigned char kelvaraPngTitleAtlas[];
extern const int kelvaraPngTitleAtlasSize;
