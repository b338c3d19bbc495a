#pragma once
// The four backup-file tools carry an older build of the shared libraries, which differs in a
// few places (the message table, tones, the console's input mode). Their `main` selects it.

namespace veldor {

enum class LibraryVariant { standard, tools };

inline LibraryVariant library_variant = LibraryVariant::standard;

inline void reset_library_variant() { library_variant = LibraryVariant::standard; }

}  // namespace veldor
