// Linked with every object of the libraries below ui (see CMakeLists.txt):
// it links only while none of them needs Qt Widgets or Print Support. Run as
// a test, it also fails when those libraries were linked in all the same
// (a lower library taking them on as a dependency), which would let any
// widget through the link.
#include <link.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

int refuseWidgets(dl_phdr_info* info, size_t, void* found)
{
    for (const char* module : {"libQt6Widgets", "libQt6PrintSupport"}) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, module)) {
            std::printf("the libraries below the windows load %s\n", info->dlpi_name);
            *static_cast<bool*>(found) = true;
        }
    }
    return 0;
}

}

int main()
{
    bool found = false;
    dl_iterate_phdr(refuseWidgets, &found);
    if (found)
        return 1;
    std::printf("the libraries below the windows link without Qt Widgets and Print Support\n");
    return 0;
}
