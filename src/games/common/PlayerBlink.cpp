#include "src/games/common/PlayerBlink.h"

// Counts a blink down, toggling every 15 frames and ending unlit.
void PlayerBlink::update()
{
    if (counter <= 0)
        return;
    --counter;
    if (counter % 15 == 0)
        on = !on;
    if (counter == 0)
        on = false;
}
