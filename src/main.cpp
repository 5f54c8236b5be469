// The game's entry point.
#include "src/shell/GameApp.h"

int main()
{
    return GameMain();
}
