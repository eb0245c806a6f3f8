#include "app/Demo.h"
#include "platform/Allocator.h"

int main()
{
    holdFreedMemory();
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}
