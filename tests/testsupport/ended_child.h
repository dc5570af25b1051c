#pragma once

namespace testsupport {

// A child of the test process that has ended but is not reaped (a zombie):
// its name and process id stay in the process list until the object goes
// away and waits for it. POSIX only.
class EndedChild {
  public:
    EndedChild();  // returns once the child has ended
    ~EndedChild();
    EndedChild(const EndedChild&) = delete;
    EndedChild& operator=(const EndedChild&) = delete;

    int id() const { return id_; }

  private:
    int id_ = 0;
};

}  // namespace testsupport
