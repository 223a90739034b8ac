// ChangeButtons.h — the coins and notes of the change panel that make up an amount, biggest first,
// as a player counts change out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> changeButtons(int64_t cents) {
    struct Piece {
        int64_t cents;
        const char* button;
    };
    const Piece pieces[] = {{5000, "Note50"}, {2000, "Note20"}, {1000, "Note10"}, {500, "Note5"},
                            {100, "Coin1"},   {50, "Coin0.5"},  {25, "Coin0.25"}, {10, "Coin0.1"},
                            {5, "Coin0.05"},  {1, "Coin0.01"}};
    std::vector<std::string> paths;
    for (const Piece& piece : pieces)
        for (; cents >= piece.cents; cents -= piece.cents)
            paths.push_back(std::string("PaymentCanvas/ChangePanel/") + piece.button);
    return paths;
}
