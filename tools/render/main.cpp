/*
 * Parses the command line, renders once and reports the result as an exit code: 0 for help or a
 * finished render, even one with a warning, 1 for a failed render, 2 for bad arguments.
 */
#include "RenderArgs.h"
#include "RenderFile.h"

#include <iostream>
#include <string>
#include <vector>

int main (int argc, char** argv)
{
    const auto parsed = render::parseArgs (std::vector<std::string> (argv + 1, argv + argc));

    if (parsed.help)
    {
        std::cout << render::helpText();
        return 0;
    }

    if (! parsed.ok)
    {
        std::cerr << "render: " << parsed.error << '\n';
        return 2;
    }

    const auto outcome = render::renderFile (parsed.request);

    if (! outcome.error.empty())
    {
        std::cerr << "render: " << outcome.error << '\n';
        return 1;
    }

    if (! outcome.warning.empty())
        std::cerr << "render: warning: " << outcome.warning << '\n';

    return 0;
}
