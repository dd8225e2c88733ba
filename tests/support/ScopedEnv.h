/*
 * Gives an environment variable a value for one scope, then restores its earlier value or its
 * absence. Copying is deleted so that the restore runs exactly once.
 */
#pragma once

#include <cstdlib>
#include <string>

// Sets (or with null, removes) an environment variable for one scope.
class CScopedEnv
{
public:
    CScopedEnv(const char* name, const char* value) : name(name)
    {
        // The old value is copied into previous before setenv can replace the string that getenv
        // pointed to.
        const char* old = getenv(name);
        hadValue = old != nullptr;
        if (old)
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~CScopedEnv()
    {
        if (hadValue)
            setenv(name.c_str(), previous.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string name;
    std::string previous;
    bool hadValue = false;
};
