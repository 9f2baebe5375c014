// Linked into every program of the sanitizer build (see the top-level CMakeLists.txt): options the
// sanitizer runtime reads before the environment's, so that a program started by hand, by a test or
// by another program runs as the suite does.
//
// intercept_tls_get_addr=0: the runtime's __tls_get_addr hook here takes a module's thread-local
// block that malloc happened to place 16 bytes past a page boundary for one with the header of a
// C library older than ours, and records the two words before it (the allocator's own chunk header)
// as the block's address and length. The leak checker then walks that made-up range at exit and
// dies ("Tracer caught signal 11") with every test passed. Unhooked, the blocks the dynamic linker
// allocates are still reachable roots of the leak check, so no leak goes unseen.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the runtime looks for.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
