// The global record, its defaults and the resets.
#include "gridfont.h"
#include "state/settings.h"

FontState font = {
    {1.0f, 1.0f, 1.0f, 1.0f},  // foreColor
    {0.5f, 0.5f, 0.5f, 1.0f},  // gradientColor
    {0.5f, 0.5f, 0.5f, 1.0f},  // shadowColor
    12,                        // size
    0, 0, 0, 0, 0,             // shadow, gradient, italics, bold, regionOn
    0, 0, 0, 0,                // regionX, regionY, regionW, regionH
    0.0f, 0.0f,                // cellU, cellV: set by the first load
    16, 16,                    // gridRows, gridCols
    0,                         // texture
};

Color4f white = {1.0f, 1.0f, 1.0f, 1.0f};
Color4f gray = {0.5f, 0.5f, 0.5f, 1.0f};
GlyphOrigin tPoints[257];
int32_t texFormat = 0;

// The resets copy whatever `white` and `gray` hold now: a host that changes
// them changes the defaults.
void fontForeColorReset(void) { font.foreColor = white; }
void fontShadowColorReset(void) { font.shadowColor = gray; }
void fontGradientColorReset(void) { font.gradientColor = gray; }

void fontReset(void) {
    font.size = 12;
    font.shadow = 0;
    font.regionOn = 0;
    font.gradient = 0;
    font.italics = 0;
    font.bold = 0;
    font.regionX = 0;
    font.regionY = 0;
    font.regionW = 0;
    font.regionH = 0;
    fontForeColorReset();
    fontShadowColorReset();
    fontGradientColorReset();
    gridfont::resetTextStyle();
}
