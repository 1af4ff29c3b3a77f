#pragma once
// The first run of the program for a user: the options key with its first
// values, and an empty default register.

// Does the first run's work when the options key is missing (a damaged or
// unreadable options file is no first run); nothing otherwise, so that a
// register that went missing later is reported, never replaced. Raises
// AppError when the default register cannot be made (the options key is made
// all the same).
void PrepareFirstRun();
