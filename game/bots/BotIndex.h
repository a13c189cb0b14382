#pragma once
// The running number a humanoid bot got when it was created.
class BotIndex {
public:
    int Index = 0;
    void SetIndex(int index) { Index = index; }
};
