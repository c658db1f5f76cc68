// OS facilities of the reader (speech, global hot key, desktop integration) live in this library.
namespace mz::platform {}
