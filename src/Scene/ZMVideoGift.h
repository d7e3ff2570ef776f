#pragma once

// The rewarded video as the screens offer it for chestnuts.
class ZMVideoGift {
public:
    ZMVideoGift() = delete;

    // A video can be shown now: the shared client's video is ready and today's limit, when
    // there is one, not reached (a new day resets the count first). False without a client.
    static bool available();
    // The chestnuts a watched video pays: 30 + 5 r, r drawn uniformly from 0 to 10.
    static int drawCount();
};
