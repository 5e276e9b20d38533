// The bank's code books as the class library's code-book look-up: choice
// fields and sheet cells bound to code-book items read the entries of the
// tables of CodeBooks.h through it.
#pragma once

class TKaCodeBookProvider;

// The provider over the BookCodeItem tables of CodeBooks.h (one for the run).
TKaCodeBookProvider* BankCodeBookProvider();

// Installs BankCodeBookProvider as the library's code-book look-up. The
// program calls it once at start-up, before the first window that shows a
// code-book field is created.
void InstallCodeBookProvider();
