// Whether an action that might block on a FIFO returns at once, without a failure hanging the test.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

// Runs action on a thread of its own; true when it returns within seconds. One that blocks on
// the FIFO at fifo is let go by opening its other end and closing it again (a writer then meets
// a closed pipe: ignore SIGPIPE meanwhile); for any other path that opening simply fails.
inline bool ReturnsAtOnce(const std::function<void()>& action, const std::string& fifo)
{
    auto done = std::async(std::launch::async, action);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0)
        close(fd);
    done.wait();
    return false;
}
