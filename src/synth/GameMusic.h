#pragma once
// What the game states ask of the music, on the main thread. The engine
// implements it beside Sounder; states cast the sounder they are given down
// to this interface, so tests can hand them a recording double instead.

class GameMusic
{
public:
    virtual ~GameMusic() = default;

    // Change to another random scale (never the same name as before).
    virtual void newScale() = 0;
    // Play a note of the scale: position 0 the lowest, 1 the highest, a
    // negative position a random note. Returns the note index used.
    virtual int playWinNote(float position) = 0;
    virtual int playEventNote(float position) = 0;
    virtual void playClap() = 0;
    // pad 0 to 3 (a player's index); others are ignored.
    virtual void setPadLevel(int pad, float level) = 0;
};
