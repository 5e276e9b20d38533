// Fills what the program keeps in static storage for its whole run (the
// options with every group, the print settings, the report functions'
// shared objects) and ends without the shut-down that frees them, as a
// test run or an early end does: the objects are then destroyed with the
// program's other static objects and must go before the data classes they
// read. Run under valgrind by the shell's tests.
#include "reports/ReportFunctions.h"
#include "reports/ReportRecapitulation.h"
#include "shell/FTisk.h"
#include "shell/Options.h"

int main()
{
    int groups = 0;
    for (unsigned char g = 1; g <= 11; ++g)
        if (GetOptionGroup(g))
            ++groups;
    if (!PrintSettings() || !SharedTemplateName() || !SharedRecapitulation())
        return 2;
    return groups > 0 ? 0 : 2;
}
