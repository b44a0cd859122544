#pragma once

namespace kov {

enum class Lease { Taken, FileOpenForWriting, Unavailable };

// Takes a Linux read lease on a descriptor opened for reading only. The lease
// breaks when any process opens the file for writing or truncates it; this
// process then lets it go at once, so the writer is not held up, and
// LeaseHeld turns false. Unavailable where the system gives no lease (a file
// system without leases, a file of another user without the right to lease).
Lease TakeReadLease(int fd);
bool LeaseHeld(int fd);

}  // namespace kov
