// Wildcard matching: '*' any run of characters (also none), '?' exactly one
// character; everything else matches only itself, with case.
#pragma once

bool Zep_WildCompare(const char* pattern, const char* text);
