#pragma once

// When the open panel may close by itself: every condition must hold.
struct CondParcare
{
    bool deschis = false;
    bool inLucru = false;
    // START was pressed less than 20 s ago.
    bool startRecent = false;
    bool setari = false;
    // The application shows a modal window (the folder picker among them).
    bool modal = false;
    int secundePornire = 0;
    bool finisat = false;
    bool cardListat = false;
    bool cardFizicPrezent = false;
    bool mouseAFostPe = false;
};

inline bool parcarePermisa(const CondParcare &c)
{
    if (!c.deschis || c.inLucru || c.startRecent)
        return false;
    if (c.setari || c.modal)
        return false;
    if (c.secundePornire != 0)
        return false;
    if (c.finisat && (c.cardListat || c.cardFizicPrezent))
        return false;
    return c.mouseAFostPe || c.finisat;
}
