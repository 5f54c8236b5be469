/*
 * Each use of a level macro builds one log entry: the message is set, the place of the call is
 * added, and the function picked by the level commits both.
 */
#pragma once
// The game's log entries: one entry is the engine's three calls (message, source, level).

#include "engine/base/Log.h"

// This has to be a macro so that __FILE__ and __LINE__ give the caller's position. The do/while
// (0) makes the three calls one statement, even under an if without braces.
#define GAME_LOG_AT(commit, ...)                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        ::qelcore::InitError(__VA_ARGS__);                                                                   \
        ::qelcore::ErrorAddFileAndLine(__FILE__, __LINE__);                                                  \
        ::qelcore::commit();                                                                                 \
    } while (0)

#define GAME_LOG_INFO(...) GAME_LOG_AT(AddDebugInfo, __VA_ARGS__)
#define GAME_LOG_WARNING(...) GAME_LOG_AT(AddDebugWarning, __VA_ARGS__)
#define GAME_LOG_ERROR(...) GAME_LOG_AT(AddDebugError, __VA_ARGS__)
