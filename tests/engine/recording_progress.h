// TRecordingProgress - a progress display that records every call, in order.
#pragma once

#include "engine/progress_display.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class TRecordingProgress : public TProgressDisplay {
public:
    struct Op {
        std::string name;
        double value = 0;
    };

    void show() override { ops.push_back({"show"}); }
    void hide() override { ops.push_back({"hide"}); }
    void refresh() override
    {
        ops.push_back({"refresh"});
        if (onrefresh)
            onrefresh();
    }
    void setmaximum(double maximum) override { ops.push_back({"maximum", maximum}); }
    void setposition(double position) override { ops.push_back({"position", position}); }

    std::size_t count(const std::string& name) const
    {
        return static_cast<std::size_t>(
            std::count_if(ops.begin(), ops.end(), [&](const Op& op) { return op.name == name; }));
    }
    // Index of the first (or last) operation of that name; ops.size() if none.
    std::size_t first(const std::string& name) const
    {
        return static_cast<std::size_t>(
            std::find_if(ops.begin(), ops.end(), [&](const Op& op) { return op.name == name; }) - ops.begin());
    }
    std::size_t last(const std::string& name) const
    {
        for (std::size_t i = ops.size(); i-- > 0;)
            if (ops[i].name == name)
                return i;
        return ops.size();
    }

    std::vector<Op> ops;
    // Runs on the main thread at every refresh, that is while it waits for workers.
    std::function<void()> onrefresh;
};
