// perturbedsteps, perturbedruns, perturbedpair - the passes of perturbedpoint in x87 assembly
// (engine/deep/perturbed_point.h).
//
// Between passes the x87 stack holds zz zr zi (zz = |z|^2 on top). A pass:
//   runs only: at an odd m, the longest run from m valid for zz (its squared
//   radius above zz) and no longer than the steps left; if there is one,
//       t = (A + (D dc)) + (C z),  u = B + (E dc),  z = (t z) + (u dc)
//   with every complex product formed as (re re - im im, re im + im re);
//   otherwise one step z = (z (2 Z_m + z)) + dc;
//   then, at the new m: f = Z_m + z, s = |f|^2; s > 4 and s >= escapelimit:
//   escaped; zz = |z|^2; s < zz or m = last: rebase (z = f, zz = s, m = 0).
//   After a run, which never ends in an escape or a rebasing, only zz and
//   m = last; after a step, zz first: below the orbit's quiet bound at m
//   (reference_orbit.h) neither test would pass, and only m = last is left.
// Every value read from the orbit, the table or dc is a split pair (hi, lo),
// loaded as hi and added lo: the long double it stands for.
//
// std::int64_t perturbed...(TPerturbedState* p, std::int64_t passes): p in rdi,
// passes in rsi. TPerturbedState: zr 0, zi 16, zz 32, s 48, escapeat 64 (long
// doubles); m 80, n 88, nitmax 96, last 104, Z 112; dcr 120, dci 136 (split);
// starts 152, runstarts 160, radii 168, runs 176, quiet 184. A split orbit
// point is 64 bytes (re, im, then 2 re, 2 im, split), a split run 112 (A, B
// split, C, D, E doubles, each re then im).
// Registers: rax m, rdx n, rsi passes left, r8 Z, r9 starts, r10 radii, r11
// runs; rcx, r12, r13, r14 scratch.
    .intel_syntax noprefix
    .section .rodata
    .p2align 2
.Lfour:
    .float 4.0

    // Push the long double split at base + offset.
    .macro split base, offset
    fld qword ptr [\base + \offset]
    fadd qword ptr [\base + \offset + 8]
    .endm

    // One step z <- (z (2 Z_m + z)) + dc of the point whose zr zi are on top
    // (four more registers taken at most), the orbit's point at m at address
    // `point`, the point's state at rdi + at.
    .macro exactstep point, at
    split \point, 32
    fadd st(0), st(1)          // ar zr zi
    split \point, 48
    fadd st(0), st(3)          // ai ar zr zi
    fld st(2)
    fmul st(0), st(2)          // zr ar, ai ar zr zi
    fld st(4)
    fmul st(0), st(2)          // zi ai, zr ar, ai ar zr zi
    fsubp st(1), st(0)
    split rdi, \at + 120
    faddp st(1), st(0)         // nr ai ar zr zi
    fxch st(3)
    fmulp st(1), st(0)         // zr ai, ar nr zi
    fxch st(3)
    fmulp st(1), st(0)         // zi ar, nr (zr ai)
    faddp st(2), st(0)         // nr (zr ai + zi ar)
    fxch st(1)
    split rdi, \at + 136
    faddp st(1), st(0)
    fxch st(1)                 // zr zi
    .endm

    // Pushes s = |Z_m + z|^2 (z on top, the orbit's point at m at address
    // `point`) and jumps to `escaped` if s passes the escape test: s > 4 and
    // s >= escapelimit (the state's, at rdi + at + 64).
    .macro escapetest point, at, escaped
    split \point, 0
    fadd st(0), st(1)
    fmul st(0), st(0)          // fr^2, zr zi
    split \point, 16
    fadd st(0), st(3)
    fmul st(0), st(0)
    faddp st(1), st(0)         // s zr zi
    fld dword ptr [rip + .Lfour]
    fcomip st(0), st(1)        // 4 < s (unordered sets parity)
    jae .L\@_inside
    jp .L\@_inside
    fld tbyte ptr [rdi + \at + 64]
    fcomip st(0), st(1)        // escapelimit <= s
    jbe \escaped
.L\@_inside:
    .endm

    .macro perturbedkernel name, runs
    .globl \name
    .type \name, @function
\name:
    push r12
    push r13
    push r14
    mov rax, [rdi + 80]
    mov rdx, [rdi + 88]
    mov r8, [rdi + 112]
    mov r9, [rdi + 152]
    mov r10, [rdi + 168]
    mov r11, [rdi + 176]
    fld tbyte ptr [rdi + 16]
    fld tbyte ptr [rdi + 0]
    fld tbyte ptr [rdi + 32]   // zz zr zi
.L\@_loop:
    cmp rdx, [rdi + 96]
    jge .L\@_limit
    sub rsi, 1
    jl .L\@_paused
.if \runs
    // ---- the longest valid run from m: zz zr zi
    test al, 1
    jz .L\@_step               // runs start at odd m only (m = 0 included)
    mov rcx, rax
    shr rcx, 1                 // j: m = 1 + 2j
    cmp rcx, [rdi + 160]
    jae .L\@_step
    mov r12, [r9 + rcx*8]      // first run from m
    fld qword ptr [r10 + r12*8]
    fcomip st(0), st(1)        // the shortest run's radius^2 > zz (unordered: no)
    jbe .L\@_step             // if it does not hold, none does
    mov r13, [r9 + rcx*8 + 8]
    sub r13, r12               // runs from m
    mov r14, [rdi + 96]
    sub r14, rdx
    bsr r14, r14               // runs of 2^(l+1) steps fit for l < log2(steps left)
    cmp r13, r14
    cmova r13, r14
    test r13, r13
    jz .L\@_step
    lea r14, [r10 + r12*8]
    mov ecx, 1                 // valid runs: the shortest ones
.L\@_climb:
    cmp rcx, r13
    jae .L\@_climbed
    fld qword ptr [r14 + rcx*8]
    fcomip st(0), st(1)        // radius^2 > zz (unordered: no)
    jbe .L\@_climbed
    inc rcx
    jmp .L\@_climb
.L\@_climbed:
    lea r14, [r12 + rcx - 1]
    imul r14, r14, 112
    add r14, r11               // the run
    mov r12d, 1
    shl r12, cl                // its length, 2^valid
    fstp st(0)                 // zr zi
    split rdi, 136
    split rdi, 120             // dcr dci zr zi
    // ur = Br + (Er dcr - Ei dci), ui = Bi + (Er dci + Ei dcr)
    fld st(0)
    fmul qword ptr [r14 + 96]  // Er dcr
    fld st(2)
    fmul qword ptr [r14 + 104] // Ei dci, Er dcr
    fsubp st(1), st(0)
    split r14, 32
    faddp st(1), st(0)         // ur dcr dci zr zi
    fld st(2)
    fmul qword ptr [r14 + 96]  // Er dci
    fld st(2)
    fmul qword ptr [r14 + 104] // Ei dcr, Er dci
    faddp st(1), st(0)
    split r14, 48
    faddp st(1), st(0)         // ui ur dcr dci zr zi
    // P = ur dcr - ui dci, Q = ur dci + ui dcr
    fld st(1)
    fmul st(0), st(3)          // ur dcr
    fld st(1)
    fmul st(0), st(5)          // ui dci, ur dcr, ui ur dcr dci zr zi: all eight
    fsubp st(1), st(0)         // P ui ur dcr dci zr zi
    fxch st(2)
    fmul st(0), st(4)          // ur dci, ui P dcr dci
    fxch st(1)
    fmul st(0), st(3)          // ui dcr, ur dci, P dcr dci
    faddp st(1), st(0)         // Q P dcr dci zr zi
    // D dc, taking the place of dc
    fld st(2)
    fmul qword ptr [r14 + 80]  // Dr dcr
    fld st(4)
    fmul qword ptr [r14 + 88]  // Di dci, Dr dcr, Q P dcr dci zr zi
    fsubp st(1), st(0)         // ddr Q P dcr dci zr zi
    fxch st(4)
    fmul qword ptr [r14 + 80]  // Dr dci, Q P dcr ddr zr zi
    fxch st(3)
    fmul qword ptr [r14 + 88]  // Di dcr, Q P (Dr dci) ddr zr zi
    faddp st(3), st(0)         // Q P ddi ddr zr zi
    // tr = (Ar + ddr) + (Cr zr - Ci zi)
    fxch st(3)
    split r14, 0
    faddp st(1), st(0)         // (Ar + ddr) P ddi Q zr zi
    fld st(4)
    fmul qword ptr [r14 + 64]  // Cr zr
    fld st(6)
    fmul qword ptr [r14 + 72]  // Ci zi, Cr zr, (Ar + ddr) P ddi Q zr zi
    fsubp st(1), st(0)
    faddp st(1), st(0)         // tr P ddi Q zr zi
    // ti = (Ai + ddi) + (Cr zi + Ci zr)
    fxch st(2)
    split r14, 16
    faddp st(1), st(0)         // (Ai + ddi) P tr Q zr zi
    fld st(5)
    fmul qword ptr [r14 + 64]  // Cr zi
    fld st(5)
    fmul qword ptr [r14 + 72]  // Ci zr, Cr zi, (Ai + ddi) P tr Q zr zi
    faddp st(1), st(0)
    faddp st(1), st(0)         // ti P tr Q zr zi
    // zr = (tr zr - ti zi) + P; zi = (tr zi + ti zr) + Q
    fld st(2)
    fmul st(0), st(5)          // tr zr, ti P tr Q zr zi
    fld st(1)
    fmul st(0), st(7)          // ti zi, tr zr, ti P tr Q zr zi
    fsubp st(1), st(0)
    faddp st(2), st(0)         // ti nr tr Q zr zi
    fmul st(0), st(4)          // ti zr, nr tr Q zr zi
    fxch st(2)
    fmulp st(5), st(0)         // nr (ti zr) Q zr (tr zi)
    fxch st(1)
    faddp st(4), st(0)         // nr Q zr (tr zi + ti zr)
    fxch st(1)
    faddp st(3), st(0)         // nr zr ni
    fstp st(1)                 // zr zi
    add rax, r12
    add rdx, r12
    // A run never ends in an escape or a rebasing: only the orbit's end is
    // looked at, and |z|^2 formed for the next lookup.
    cmp rax, [rdi + 104]
    je .L\@_check
    fld st(0)
    fmul st(0), st(0)
    fld st(2)
    fmul st(0), st(0)
    faddp st(1), st(0)         // zz zr zi
    jmp .L\@_loop
.endif
.L\@_step:
    // ---- one step: zz zr zi
    fstp st(0)
    mov r14, rax
    shl r14, 6
    add r14, r8
    exactstep r14, 0
    inc rax
    inc rdx
    // |z|^2 below the orbit's quiet bound at the new m: no escape, no rebasing.
    fld st(0)
    fmul st(0), st(0)
    fld st(2)
    fmul st(0), st(0)
    faddp st(1), st(0)         // zz zr zi
    mov r14, [rdi + 184]
    fld qword ptr [r14 + rax*8]
    fcomip st(0), st(1)        // quiet > zz (unordered: look)
    jbe .L\@_look
    cmp rax, [rdi + 104]
    jne .L\@_loop
.L\@_look:
    fstp st(0)                 // zr zi
.L\@_check:
    // ---- escape and rebasing at the new m: zr zi
    mov r14, rax
    shl r14, 6
    add r14, r8
    escapetest r14, 0, .L\@_escaped
    fld st(1)
    fmul st(0), st(0)
    fld st(3)
    fmul st(0), st(0)
    faddp st(1), st(0)         // zz s zr zi
    fcomi st(0), st(1)         // s < zz (unordered: no)
    ja .L\@_rebase
    cmp rax, [rdi + 104]
    je .L\@_rebase
    fstp st(1)                 // zz zr zi
    jmp .L\@_loop
.L\@_rebase:                   // z = f, formed again by the same additions, zz = s
    fstp st(0)                 // s zr zi
    fxch st(1)
    split r14, 0
    faddp st(1), st(0)         // fr s zi
    fxch st(2)
    split r14, 16
    faddp st(1), st(0)         // fi s fr
    fxch st(2)
    fxch st(1)                 // s fr fi: zz zr zi again
    xor eax, eax
    jmp .L\@_loop
.L\@_escaped:                  // s zr zi
    fstp tbyte ptr [rdi + 48]
    fstp tbyte ptr [rdi + 0]
    fstp tbyte ptr [rdi + 16]
    mov [rdi + 80], rax
    mov [rdi + 88], rdx
    mov eax, 1
    jmp .L\@_end
.L\@_limit:                    // zz zr zi
    xor ecx, ecx
    jmp .L\@_store
.L\@_paused:
    mov ecx, 2
.L\@_store:
    fstp tbyte ptr [rdi + 32]
    fstp tbyte ptr [rdi + 0]
    fstp tbyte ptr [rdi + 16]
    mov [rdi + 80], rax
    mov [rdi + 88], rdx
    mov rax, rcx
.L\@_end:
    pop r14
    pop r13
    pop r12
    ret
    .size \name, .-\name
    .endm

    .text
    perturbedkernel perturbedsteps, 0
    perturbedkernel perturbedruns, 1

// perturbedpair: two points step by step side by side. One step of one point
// is a chain of dependent operations whose latency, not their number, bounds
// a single point; the other point's chain fills the waits. p in rdi points at
// two TPerturbedState, A at 0 and B at 192 (sharing one orbit), passes in rsi
// counts rounds (one step of each). Between steps the stack holds zr zi of the
// point about to step, then zr zi of the other; dc is read from memory where
// it is used. Registers: rax mA, rdx nA, r12 mB, r13 nB, r8 Z, rcx the
// orbit's point at m. Returns 4 * (0 for A, 1 for B) + perturbedlimit or
// perturbedescaped for the point that ended, or perturbedpaused; both states
// are written back.

    // One step of the point on top, its state at p + at, m and n in the
    // registers given: exactly a pass of perturbedsteps without a table.
    .macro pairstep at, m, n, limit, escaped
    cmp \n, [rdi + \at + 96]
    jge \limit
    mov rcx, \m
    shl rcx, 6
    add rcx, r8
    exactstep rcx, \at          // with the other's zr zi below: all eight at most
    inc \m
    inc \n
    add rcx, 64                // the orbit at the new m
    fld st(0)
    fmul st(0), st(0)
    fld st(2)
    fmul st(0), st(0)
    faddp st(1), st(0)         // zz zr zi, other
    mov r9, [rdi + \at + 184]
    fld qword ptr [r9 + \m*8]
    fcomip st(0), st(1)        // quiet > zz: no escape, no rebasing (unordered: look)
    fstp st(0)
    jbe .L\@_look
    cmp \m, [rdi + \at + 104]
    jne .L\@_done
.L\@_look:
    escapetest rcx, \at, \escaped
    fld st(1)
    fmul st(0), st(0)
    fld st(3)
    fmul st(0), st(0)
    faddp st(1), st(0)         // zz s zr zi
    fcomip st(0), st(1)        // s < zz (unordered: no)
    fstp st(0)                 // zr zi, other
    ja .L\@_rebase
    cmp \m, [rdi + \at + 104]
    jne .L\@_done
.L\@_rebase:                   // z = f, formed again by the same additions
    split rcx, 0
    faddp st(1), st(0)
    split rcx, 16
    faddp st(2), st(0)         // fr fi, other
    xor \m, \m
.L\@_done:
    .endm

    // zr zi of one point, zr zi of the other <-> the other's, then the one's.
    .macro pairswap
    fxch st(2)
    fxch st(1)
    fxch st(3)
    fxch st(1)
    .endm

    .globl perturbedpair
    .type perturbedpair, @function
perturbedpair:
    push r12
    push r13
    mov rax, [rdi + 80]
    mov rdx, [rdi + 88]
    mov r12, [rdi + 272]
    mov r13, [rdi + 280]
    mov r8, [rdi + 112]
    fld tbyte ptr [rdi + 208]
    fld tbyte ptr [rdi + 192]
    fld tbyte ptr [rdi + 16]
    fld tbyte ptr [rdi + 0]    // zrA ziA zrB ziB
.Lpair_loop:
    sub rsi, 1
    jl .Lpair_paused
    pairstep 0, rax, rdx, .Lpair_limitA, .Lpair_escapedA
    pairswap                   // zrB ziB zrA ziA
    pairstep 192, r12, r13, .Lpair_limitB, .Lpair_escapedB
    pairswap
    jmp .Lpair_loop
.Lpair_paused:                 // zrA ziA zrB ziB
    mov ecx, 2
    jmp .Lpair_storeAB
.Lpair_limitA:
    xor ecx, ecx
    jmp .Lpair_storeAB
.Lpair_escapedA:               // s zrA ziA zrB ziB
    fstp tbyte ptr [rdi + 48]
    mov ecx, 1
.Lpair_storeAB:
    fstp tbyte ptr [rdi + 0]
    fstp tbyte ptr [rdi + 16]
    fstp tbyte ptr [rdi + 192]
    fstp tbyte ptr [rdi + 208]
    jmp .Lpair_end
.Lpair_limitB:                 // zrB ziB zrA ziA
    mov ecx, 4
    jmp .Lpair_storeBA
.Lpair_escapedB:               // s zrB ziB zrA ziA
    fstp tbyte ptr [rdi + 240]
    mov ecx, 5
.Lpair_storeBA:
    fstp tbyte ptr [rdi + 192]
    fstp tbyte ptr [rdi + 208]
    fstp tbyte ptr [rdi + 0]
    fstp tbyte ptr [rdi + 16]
.Lpair_end:
    mov [rdi + 80], rax
    mov [rdi + 88], rdx
    mov [rdi + 272], r12
    mov [rdi + 280], r13
    mov rax, rcx
    pop r13
    pop r12
    ret
    .size perturbedpair, .-perturbedpair

    .section .note.GNU-stack,"",@progbits
